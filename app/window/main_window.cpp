#include "main_window.h"

#include "arithmetic.h"
#include "busy_cursor.h"
#include "controls.h"
#include "conversions.h"
#include "error_box.h"
#include "fields.h"
#include "gradient_painter.h"
#include "picture_box.h"
#include "job_watcher.h"
#include "net.h"
#include "printing.h"
#include "renderings.h"
#include "widget_client_area.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace morvo {

MainWindow* fmorvo = nullptr;
std::int32_t pas = 0;
std::int32_t rayon = 0;

namespace {

constexpr int client_width = 858;
constexpr int client_height = 692;

std::string text_of(const QLineEdit* edit) { return edit->text().toStdString(); }

template <class Control>
Control* named(Control* control, const char* designer_name, QRect geometry)
{
    control->setObjectName(designer_name);
    control->setGeometry(geometry);
    return control;
}

}  // namespace

MainWindow::MainWindow()
{
    fmorvo = this;
    setObjectName("fmorvo");
    lay_out();
    connect_handlers();
}

MainWindow::~MainWindow()
{
    // The controls lose the focus as they are destroyed, after this part of
    // the window is gone: no field-exit redraw may run then.
    QObject::disconnect(focus_watch_);
    if (fmorvo == this)
        fmorvo = nullptr;
}

void MainWindow::lay_out()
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

    picture = named(new PictureBox(this), "Image1", {0, 0, picture_width, picture_height});

    radius_panel = named(new Panel(this), "Panel1", {704, 80, 137, 81});
    print_button = named(new PushButton("Print", radius_panel), "Button1", {30, 48, 75, 25});
    radius_field = named(new Field("Edit3", radius_panel), "Edit3", {80, 12, 41, 21});
    radius_caption = named(new CaptionField("Radius (Cm)", radius_panel), "Edit4", {15, 12, 66, 21});

    step_panel = named(new Panel(this), "Panel2", {704, 0, 137, 81});
    step_field = named(new Field("Edit1", step_panel), "Edit1", {80, 10, 41, 21});
    step_caption = named(new CaptionField(QString::fromUtf8("Step (\u00b0)"), step_panel), "Edit2", {15, 10, 66, 21});
    plot_button = named(new PushButton("Plot Screen", step_panel), "Button3", {32, 48, 75, 25});

    // What assistive technology says of the fields and the picture.
    step_caption->set_captioned(step_field);
    step_field->setAccessibleName(step_caption->text());
    step_field->setAccessibleDescription("The step of the net in whole degrees");
    radius_caption->set_captioned(radius_field);
    radius_field->setAccessibleName(radius_caption->text());
    radius_field->setAccessibleDescription("The radius of the printed net in centimetres");
    picture->setAccessibleName("Stereographic net");

    close_button = named(new PushButton("&Close", this), "BitBtn1", {736, 184, 75, 25});
    close_button->setIcon(close_glyph());
    close_button->setIconSize(QSize(18, 18));

    setTabOrder(print_button, radius_field);
    setTabOrder(radius_field, radius_caption);
    setTabOrder(radius_caption, step_field);
    setTabOrder(step_field, step_caption);
    setTabOrder(step_caption, plot_button);
    setTabOrder(plot_button, close_button);
    print_button->setFocus();
}

void MainWindow::connect_handlers()
{
    // A page that a printer gives up after its Print has ended is told when
    // it happens.
    JobWatcher::instance().on_failure = [](const std::string& reason) { show_error_box(reason); };
    QObject::connect(plot_button, &QPushButton::clicked, this, [this] { run_handler([this] { retrace_ecran(); }); });
    QObject::connect(print_button, &QPushButton::clicked, this, [this] { run_handler([this] { impression(); }); });
    QObject::connect(close_button, &QPushButton::clicked, this, [this] { run_handler([this] { sortie(); }); });
    focus_watch_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                    [this](QWidget* old_focus, QWidget* new_focus) {
                                        on_focus_changed(old_focus, new_focus);
                                    });
}

// A field is left only when the focus goes to another control of this
// window: not when the user switches programs or the window closes.
void MainWindow::on_focus_changed(QWidget* old_focus, QWidget* new_focus)
{
    const bool field_left = old_focus == step_field || old_focus == radius_field;
    if (field_left && new_focus != nullptr && new_focus != old_focus && new_focus->window() == this)
        run_handler([this] { retrace_ecran(); });
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing activates the window once per run, before its first
    // paint, with or without a window manager to give it the focus.
    if (!activated_) {
        activated_ = true;
        run_handler([this] { initialisation(); });
    }
}

void MainWindow::paintEvent(QPaintEvent*)
{
    run_handler([this] { colore_fiche(); });
}

void MainWindow::initialisation()
{
    // Two moves, the top first and then the left, as the window has always
    // been placed.
    move(x(), 0);
    move(0, 0);
    pas = 10;
    step_field->setText("10");
    radius_field->setText("8");
    trace_ecran();
}

void MainWindow::retrace_ecran() { trace_ecran(); }

void MainWindow::impression()
{
    const double radius = to_held_real(text_to_real(text_of(radius_field)));
    // The drawing keeps the step read here even if the screen is replotted
    // while the printer is being set up.
    const std::int32_t step = pas = text_to_int(text_of(step_field));

    const Rendering paper = paper_rendering();
    Printer printer = Printer::default_printer();
    printer.pen = paper.pen;
    printer.font = paper.font;

    const std::unique_ptr<PrintJob> job = printer.begin_doc("", page_units_per_inch);
    std::exception_ptr drawing_error;
    {
        BusyCursor busy;
        try {
            plot(job->canvas(), step, paper, paper_net(radius));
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

void MainWindow::sortie() { close(); }

void MainWindow::colore_fiche()
{
    WidgetClientArea client_area(*this);
    auto painter = std::make_unique<GradientPainter>();
    painter->paint(client_area, 0xFF0000, 0xFFDAD0);
}

void trace_ecran()
{
    BusyCursor busy;
    rayon = screen_radius;
    PictureBox& picture = *fmorvo->picture;
    // The step is read before the picture is wiped: reading it cannot fail.
    pas = text_to_int(text_of(fmorvo->step_field));
    picture.setAccessibleDescription(QString::fromUtf8("Stereographic net, step %1\u00b0").arg(pas));
    const Rendering screen = screen_rendering();
    auto drawing = picture.draw();
    plot(drawing.canvas(), pas, screen, screen_net(rayon, screen.picture->width, screen.picture->height));
}

}  // namespace morvo
