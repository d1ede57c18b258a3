#pragma once

// The main window and the module state of the net plots.

#include "data_sets.h"
#include "figure.h"
#include "measurement_files.h"

#include <QMetaObject>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;


namespace morvo {

class CaptionField;
class Field;
class Panel;
class PictureBox;
class PushButton;

class MainWindow : public QWidget {
public:
    MainWindow();
    ~MainWindow() override;

    // Event handlers. Each throws what its work throws; the window runs
    // them through the application's error handling.
    void initialisation();
    void retrace_ecran();
    void impression();
    void sortie();
    void colore_fiche();

    // Measurements over the net. Every file is read before any is added:
    // one that cannot be read throws, and what is shown stays as it was.
    void add_measurement_files(const QStringList& paths);
    void remove_measurements();
    // Writes the picture as shown, as PNG, SVG or PDF by the file's
    // extension: the bytes morvo-net writes for the same figure. Throws
    // naming the file and why it cannot be written.
    void save_picture_as(const QString& path);
    // The figure over the net, when any measurements are added.
    const Figure* figure() const { return figure_.get(); }
    // Asks what a file that does not say holds.
    AskKind ask_kind = ask_in_dialog;

    // The controls, each also found by its designer name as its object
    // name (in brackets).
    PictureBox* picture;          // Image1
    Panel* radius_panel;          // Panel1
    PushButton* print_button;     // Button1
    Field* radius_field;          // Edit3
    CaptionField* radius_caption; // Edit4
    Panel* step_panel;            // Panel2
    Field* step_field;            // Edit1
    CaptionField* step_caption;   // Edit2
    PushButton* plot_button;      // Button3
    PushButton* close_button;     // BitBtn1
    // The picture's context menu; "Add measurements…" also on Ctrl+O.
    QAction* add_action;
    QAction* remove_action;
    QAction* save_action;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void lay_out();
    void connect_handlers();
    void on_focus_changed(QWidget* old_focus, QWidget* new_focus);

    void choose_measurement_files();
    void choose_picture_file();

    std::vector<DataSet> data_sets_;
    std::unique_ptr<const Figure> figure_;
    bool activated_ = false;
    QMetaObject::Connection focus_watch_;
};

// The one main window, while it exists.
extern MainWindow* fmorvo;
// The net's step in degrees, as last read from the step field.
extern std::int32_t pas;
// The screen net's radius in pixels.
extern std::int32_t rayon;

// Draws the net for the typed step into the main window's picture.
void trace_ecran();

}  // namespace morvo
