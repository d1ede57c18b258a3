#include "mmorvo.h"

#include "Degradeur.h"
#include "arithmetic.h"
#include "busy_cursor.h"
#include "controls.h"
#include "conversions.h"
#include "error_box.h"
#include "net.h"
#include "painted_form.h"
#include "picture_box.h"
#include "plots.h"
#include "printing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>

#include <limits>

namespace morvo {

Tfmorvo* fmorvo = nullptr;
std::int32_t pas = 0;
std::int32_t rayon = 0;

namespace {

constexpr int client_width = 858;
constexpr int client_height = 692;

std::string text_of(const QLineEdit* edit) { return edit->text().toStdString(); }

QLineEdit* make_edit(QWidget* parent, const char* text, QRect geometry)
{
    auto* edit = new QLineEdit(parent);
    // The fields take any text, however long.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(text);
    edit->setGeometry(geometry);
    edit->setFocusPolicy(Qt::StrongFocus);
    return edit;
}

// A read-only field that serves as another field's caption; it still
// takes the focus.
QLineEdit* make_caption(QWidget* parent, const QString& text, QRect geometry)
{
    auto* edit = make_edit(parent, "", geometry);
    edit->setText(text);
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(palette);
    return edit;
}

}  // namespace

Tfmorvo::Tfmorvo()
{
    fmorvo = this;
    lay_out();
    connect_handlers();
}

Tfmorvo::~Tfmorvo()
{
    // The controls lose the focus as they are destroyed, after this part of
    // the window is gone: no field-exit redraw may run then.
    QObject::disconnect(focus_watch_);
    if (fmorvo == this)
        fmorvo = nullptr;
}

void Tfmorvo::lay_out()
{
    setWindowTitle(" Morvo  canevas  plot");
    resize(client_width, client_height);
    QFont window_font("MS Sans Serif");
    window_font.setPixelSize(11);
    setFont(window_font);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(background);
    setAutoFillBackground(true);

    Image1 = new PictureBox(this);
    Image1->setGeometry(0, 0, 680, 680);

    Panel1 = new Panel(this);
    Panel1->setGeometry(704, 80, 137, 81);
    Button1 = new PushButton("Print", Panel1);
    Button1->setGeometry(30, 48, 75, 25);
    Edit3 = make_edit(Panel1, "Edit3", {80, 12, 41, 21});
    Edit4 = make_caption(Panel1, "Radius (Cm)", {15, 12, 66, 21});

    Panel2 = new Panel(this);
    Panel2->setGeometry(704, 0, 137, 81);
    Edit1 = make_edit(Panel2, "Edit1", {80, 10, 41, 21});
    Edit2 = make_caption(Panel2, QString::fromUtf8("Step (\u00b0)"), {15, 10, 66, 21});
    Button3 = new PushButton("Plot Screen", Panel2);
    Button3->setGeometry(32, 48, 75, 25);

    BitBtn1 = new PushButton("&Close", this);
    BitBtn1->setGeometry(736, 184, 75, 25);
    BitBtn1->setIcon(close_glyph());
    BitBtn1->setIconSize(QSize(18, 18));

    setTabOrder(Button1, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button3);
    setTabOrder(Button3, BitBtn1);
    Button1->setFocus();
}

void Tfmorvo::connect_handlers()
{
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { run_handler([this] { retrace_ecran(); }); });
    QObject::connect(Button1, &QPushButton::clicked, this, [this] { run_handler([this] { impression(); }); });
    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { run_handler([this] { sortie(); }); });
    focus_watch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old_focus, QWidget* new_focus) {
        on_focus_changed(old_focus, new_focus);
    });
}

// A field is left only when the focus goes to another control of this
// window: not when the user switches programs or the window closes.
void Tfmorvo::on_focus_changed(QWidget* old_focus, QWidget* new_focus)
{
    const bool field_left = old_focus == Edit1 || old_focus == Edit3;
    if (field_left && new_focus != nullptr && new_focus != old_focus && new_focus->window() == this)
        run_handler([this] { retrace_ecran(); });
}

void Tfmorvo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing activates the window once per run, before its first
    // paint, with or without a window manager to give it the focus.
    if (!activated_) {
        activated_ = true;
        run_handler([this] { initialisation(); });
    }
}

void Tfmorvo::paintEvent(QPaintEvent*)
{
    run_handler([this] { colore_fiche(); });
}

void Tfmorvo::initialisation()
{
    move(x(), 0);
    move(0, 0);
    pas = 10;
    Edit1->setText("10");
    Edit3->setText("8");
    trace_ecran();
}

void Tfmorvo::retrace_ecran() { trace_ecran(); }

void Tfmorvo::impression()
{
    const double radius = to_held_real(text_to_real(text_of(Edit3)));
    // The drawing keeps the step read here even if the screen is replotted
    // while the printer is being set up.
    const std::int32_t step = pas = text_to_int(text_of(Edit1));

    Printer printer = Printer::default_printer();
    printer.pen = paper_pen();
    printer.font = paper_font();

    const std::unique_ptr<PrintJob> job = printer.begin_doc("");
    std::exception_ptr drawing_error;
    {
        BusyCursor busy;
        try {
            draw_net(job->canvas(), step, paper_net(radius));
        } catch (...) {
            drawing_error = std::current_exception();
        }
        // What was drawn is printed, also after an error; a page that the
        // printing service does not take is the error the user hears of.
        job->end_doc();
    }
    if (drawing_error)
        std::rethrow_exception(drawing_error);
}

void Tfmorvo::sortie() { close(); }

void Tfmorvo::colore_fiche()
{
    PaintedForm form(*this);
    auto painter = std::make_unique<TDegradeClass>();
    painter->Degrade(form, 0xFF0000, 0xFFDAD0);
}

void trace_ecran()
{
    BusyCursor busy;
    rayon = screen_radius;
    PictureBox& picture = *fmorvo->Image1;
    auto drawing = picture.draw();
    Canvas& canvas = drawing.canvas();
    wipe_picture(canvas, picture.width(), picture.height());
    pas = text_to_int(text_of(fmorvo->Edit1));
    draw_net(canvas, pas, screen_net(rayon, picture.width(), picture.height()));
}

}  // namespace morvo
