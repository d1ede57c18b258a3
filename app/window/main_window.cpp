#include "main_window.h"

#include "arithmetic.h"
#include "busy_cursor.h"
#include "controls.h"
#include "conversions.h"
#include "error_box.h"
#include "fields.h"
#include "gradient_painter.h"
#include "page_layout.h"
#include "picture_box.h"
#include "picture_files.h"
#include "job_watcher.h"
#include "net.h"
#include "printing.h"
#include "renderings.h"
#include "runtime_error.h"
#include "widget_client_area.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QMimeData>
#include <QPaintEvent>
#include <QUrl>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvo {

MainWindow* fmorvo = nullptr;
std::int32_t pas = 0;
std::int32_t rayon = 0;

namespace {

constexpr int client_width = 858;
constexpr int client_height = 692;

std::string text_of(const QLineEdit* edit) { return edit->text().toStdString(); }

// The window's figure of the data sets: the net's own projection and lines,
// each data set in the next colour of the palette, with a legend.
std::unique_ptr<const Figure> figure_of(std::vector<DataSet> sets)
{
    FigureRequest request;
    request.data_sets = std::move(sets);
    request.legend = true;
    return build_figure(std::move(request));
}

// What assistive technology says the picture shows.
QString picture_description(std::int32_t step, const Figure* figure)
{
    QString description = QString::fromUtf8("Stereographic net, step %1\u00b0").arg(step);
    if (step == 0)
        description = "Stereographic net: the outer circle alone, no step";
    if (figure == nullptr)
        return description;
    for (std::size_t i = 0; i < figure->data_sets().size(); ++i) {
        const DataSet& set = figure->data_sets()[i];
        const SettledStyle style = settled_style(set, figure->request.common_style, true);
        const bool planes = set.kind == DataKind::planes;
        const std::size_t n = set.count();
        description += QString("; %1: %2 %3")
                           .arg(QString::fromStdString(style.name))
                           .arg(n)
                           .arg(planes ? (n == 1 ? "plane" : "planes") : (n == 1 ? "line" : "lines"));
    }
    return description;
}

// The local files among dropped or pasted addresses; none when any is not
// a local file.
QStringList local_files(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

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

    // Measurements: the picture's context menu, Ctrl+O, and files dropped
    // anywhere on the window.
    add_action = new QAction(QString::fromUtf8("Add measurements\u2026"), this);
    add_action->setObjectName("AddMeasurements");
    add_action->setShortcut(QKeySequence::Open);
    remove_action = new QAction("Remove measurements", this);
    remove_action->setObjectName("RemoveMeasurements");
    remove_action->setEnabled(false);
    save_action = new QAction(QString::fromUtf8("Save picture as\u2026"), this);
    save_action->setObjectName("SavePicture");
    addAction(add_action);
    picture->addAction(add_action);
    picture->addAction(remove_action);
    picture->addAction(save_action);
    picture->setContextMenuPolicy(Qt::ActionsContextMenu);
    setAcceptDrops(true);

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
    QObject::connect(add_action, &QAction::triggered, this, [this] { run_handler([this] { choose_measurement_files(); }); });
    QObject::connect(remove_action, &QAction::triggered, this, [this] { run_handler([this] { remove_measurements(); }); });
    QObject::connect(save_action, &QAction::triggered, this, [this] { run_handler([this] { choose_picture_file(); }); });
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

void MainWindow::add_measurement_files(const QStringList& paths)
{
    std::vector<DataSet> added;
    for (const QString& path : paths) {
        BusyCursor busy;
        if (std::optional<DataSet> set = read_measurement_file(path, ask_kind))
            added.push_back(std::move(*set));
    }
    if (added.empty())
        return;
    std::vector<DataSet> sets = data_sets_;
    for (DataSet& set : added)
        sets.push_back(std::move(set));
    std::unique_ptr<const Figure> figure = figure_of(sets);
    data_sets_ = std::move(sets);
    figure_ = std::move(figure);
    remove_action->setEnabled(true);
    trace_ecran();
}

void MainWindow::remove_measurements()
{
    data_sets_.clear();
    figure_.reset();
    remove_action->setEnabled(false);
    trace_ecran();
}

void MainWindow::choose_measurement_files()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QString::fromUtf8("Add measurements"), QString(),
        "Measurements (*.csv *.txt *.tsv *.dat);;All files (*)");
    add_measurement_files(paths);
}

void MainWindow::choose_picture_file()
{
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("Save picture as"), "net.png",
                                                      "PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
    if (!path.isEmpty())
        save_picture_as(path);
}

void MainWindow::save_picture_as(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension != "png" && extension != "svg" && extension != "pdf")
        throw RuntimeError("cannot tell the format of " + path.toStdString()
                           + ": name a file ending in .png, .svg or .pdf");
    BusyCursor busy;
    // The picture as last drawn: its step, and the data shown.
    static const std::unique_ptr<const Figure> bare = build_figure({});
    const Figure& shown = figure_ ? *figure_ : *bare;
    const Rendering screen = screen_rendering();
    const NetParams net = screen_net(screen_radius, screen.picture->width, screen.picture->height);
    const std::int32_t step = pas;
    const Drawing drawing = [&](Canvas& canvas) { return draw_figure(canvas, shown, step, screen, net); };
    const PageLayout page = picture_page(screen);
    const FileBytes bytes = extension == "png"   ? png_file(screen, page, drawing)
                            : extension == "svg" ? svg_file(screen, page, figure_title(shown, step), drawing)
                                                 : pdf_file(screen, page, figure_title(shown, step), drawing);
    // Replaced whole, or left as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    for (const std::string& part : bytes.parts)
        written = written && file.write(part.data(), static_cast<qint64>(part.size())) == static_cast<qint64>(part.size());
    written = written && file.commit();
    if (!written)
        throw RuntimeError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    if (!bytes.error.empty())
        throw RuntimeError(bytes.error);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = local_files(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    run_handler([this, &files] { add_measurement_files(files); });
}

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
            if (const Figure* shown = figure()) {
                // The page morvo-net's printer target makes of the same figure.
                const std::string error = draw_figure(job->canvas(), *shown, step, paper, paper_net(radius));
                if (!error.empty())
                    throw RuntimeError(error);
            } else {
                plot(job->canvas(), step, paper, paper_net(radius));
            }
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
    const Figure* figure = fmorvo->figure();
    picture.setAccessibleDescription(picture_description(pas, figure));
    const Rendering screen = screen_rendering();
    auto drawing = picture.draw();
    const NetParams net = screen_net(rayon, screen.picture->width, screen.picture->height);
    if (figure == nullptr) {
        plot(drawing.canvas(), pas, screen, net);
        return;
    }
    const std::string error = draw_figure(drawing.canvas(), *figure, pas, screen, net);
    if (!error.empty())
        throw RuntimeError(error);
}

}  // namespace morvo
