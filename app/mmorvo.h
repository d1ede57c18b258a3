#pragma once

// The main window and the module state of the net plots.

#include <QWidget>

#include <cstdint>

class QLineEdit;

namespace morvo {

class Panel;
class PictureBox;
class PushButton;

class Tfmorvo : public QWidget {
public:
    Tfmorvo();
    ~Tfmorvo() override;

    // Event handlers. Each throws what its work throws; the window runs
    // them through the application's error handling.
    void initialisation();
    void retrace_ecran();
    void impression();
    void sortie();
    void colore_fiche();

    PictureBox* Image1;
    Panel* Panel1;
    PushButton* Button1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    Panel* Panel2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    PushButton* Button3;
    PushButton* BitBtn1;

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
extern Tfmorvo* fmorvo;
// The net's step in degrees, as last read from the step field.
extern std::int32_t pas;
// The screen net's radius in pixels.
extern std::int32_t rayon;

// Draws the net for the typed step into the main window's picture.
void trace_ecran();

}  // namespace morvo
