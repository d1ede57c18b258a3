#pragma once

// The main window and the module state of the net plots.

#include <QMetaObject>
#include <QWidget>

#include <cstdint>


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

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void lay_out();
    void connect_handlers();
    void on_focus_changed(QWidget* old_focus, QWidget* new_focus);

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
