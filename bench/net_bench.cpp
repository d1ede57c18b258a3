/*
 * Times the drawing of the net in layers: its construction on a canvas that draws nothing, the
 * bare arithmetic beneath it, then whole plots on the screen and into a PDF page. Further
 * benchmarks cover the gradient, the heap left by large pastes, and start-up. Most set up their
 * data or window before the loop, so that only the loop's body is timed; start-up instead reports
 * a time measured by a separate process.
 */
#include "fields.h"
#include "gradient_painter.h"
#include "main_window.h"
#include "net.h"
#include "renderings.h"
#include "widget_client_area.h"
#include "pdf_page.h"
#include "qt_canvas.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace morvo;

namespace {

// Takes every operation and draws nothing.
class NullCanvas : public Canvas {
public:
    // Moves the position although nothing is drawn, so the construction benchmark has a result to
    // read back.
    void line_to(int x, int y) override { set_position({x, y}); }
    void rectangle(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void fill_rect(int, int, int, int) override {}
    void text_out(int, int, const std::string&) override {}
};

// Matches the "paper" argument of the construction benchmark: 0 is the screen net, any other value
// the paper net.
NetParams params_for(std::int64_t target) { return target == 0 ? screen_net(screen_radius, picture_width, picture_height) : paper_net(8); }

void construction(benchmark::State& state)
{
    const auto step = static_cast<std::int32_t>(state.range(0));
    const NetParams params = params_for(state.range(1));
    NullCanvas canvas;
    for (auto _ : state) {
        draw_net(canvas, step, params);
        benchmark::DoNotOptimize(canvas.position());
    }
}
BENCHMARK(construction)->ArgsProduct({{1, 10}, {0, 1}})->ArgNames({"step", "paper"})->Unit(benchmark::kMicrosecond);

// The floor: the device points of the screen net for a step of 1, with the
// same formulas and rounding, and nothing else.
void baseline(benchmark::State& state)
{
    constexpr double r = 300;
    constexpr double k = 1.0 / DEGRES_PAR_RADIAN;
    // In the default rounding mode an exact half goes to the even number, so 2.5 becomes 2 and
    // lands on 342.
    auto device = [](double u) { return 340 + static_cast<int>(std::nearbyint(u)); };
    for (auto _ : state) {
        long long sum = device(r);
        for (int i = 1; i <= 180; ++i)
            sum += device(r * std::cos(2 * i * k)) + device(r * std::sin(2 * i * k));
        for (int j = 1; j <= 179; ++j) {
            const double t = j * k;
            for (int a = -88; a <= 88; ++a) {
                const double x0 = r * std::cos(a * k), y0 = r * std::sin(a * k);
                const double x = x0 * std::cos(t), z = x0 * std::sin(t);
                // For these angles z is above 0, so the divisor never vanishes; q falls from
                // nearly 1 by the rim to 1/2 at z = 300.
                const double q = r / (z + r);
                sum += device(x * q) + device(y0 * q);
            }
        }
        for (int f = 0; f <= 180; ++f) {
            const double rho = r * std::sin(f * k), y = r * std::cos(f * k);
            for (int t = 0; t <= 180; ++t) {
                const double q = r / (rho * std::sin(t * k) + r);
                sum += device(rho * std::cos(t * k) * q) + device(y * q);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(baseline)->Unit(benchmark::kMicrosecond);

void screen_plot(benchmark::State& state)
{
    MainWindow window;
    window.step_field->setText(QString::number(state.range(0)));
    // The window is built and its step field filled before the loop; only the plotting is timed.
    for (auto _ : state)
        trace_ecran();
}
BENCHMARK(screen_plot)->Arg(1)->Arg(10)->ArgName("step")->Unit(benchmark::kMicrosecond);

void paper_page(benchmark::State& state)
{
    const auto step = static_cast<std::int32_t>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Rendering paper = paper_rendering();
        // A new page each time, so opening it and finishing it into bytes are timed along with the
        // plotting.
        PdfPage page(landscape_a4, paper.units_per_inch, "");
        plot(page.canvas(), step, paper, paper_net(8));
        bytes = static_cast<std::size_t>(page.finish().size());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(paper_page)->Arg(1)->Arg(10)->ArgName("step")->Unit(benchmark::kMillisecond);

// What rounds of pasting a megabyte into the step field and clearing it
// leave on the heap, per round, after a first round has set up the
// field's text layout.
void field_paste_rounds(benchmark::State& state)
{
    MainWindow window;
    Field& field = *window.step_field;
    QGuiApplication::clipboard()->setText(QString(1 << 20, QChar('7')));
    const auto paste_and_clear = [&field] {
        field.selectAll();
        field.paste();
        // Lets events queued by the paste run before the next edit, so what they allocate falls
        // within the same round.
        QCoreApplication::processEvents();
        field.selectAll();
        field.del();
        QCoreApplication::processEvents();
    };
    const auto in_use = [] {
        const struct mallinfo2 heap = mallinfo2();
        // Blocks that malloc maps on their own are counted apart from those in its arenas, and
        // text this large may lie in either, so both are added.
        return static_cast<double>(heap.uordblks + heap.hblkhd);
    };
    constexpr int rounds = 6;
    double growth = 0;
    for (auto _ : state) {
        paste_and_clear();
        const double before = in_use();
        for (int round = 0; round < rounds; ++round)
            paste_and_clear();
        // The mean growth in megabytes: 12,000,000 bytes over the six rounds give 2. It is
        // negative when the heap shrinks.
        growth = (in_use() - before) / rounds / 1e6;
    }
    state.counters["growth_mb_per_round"] = growth;
}
// One iteration is enough, as the rounds repeat inside it and a further one would overwrite the
// growth.
BENCHMARK(field_paste_rounds)->Iterations(1)->Unit(benchmark::kMillisecond);

void gradient(benchmark::State& state)
{
    QImage image(858, 692, QImage::Format_RGB32);
    for (auto _ : state) {
        WidgetClientArea form(image);
        GradientPainter().paint(form, 0xFF0000, 0xFFDAD0);
    }
}
BENCHMARK(gradient)->Unit(benchmark::kMicrosecond);

// The start-up probe measures itself, from the start of its main to the end
// of the window's first paint, and prints the microseconds.
void startup(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess probe;
        probe.start(MORVO_STARTUP_PROBE, {});
        // A probe that does not start, outlasts 30 seconds or returns an error ends the benchmark,
        // so no false time is recorded.
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0) {
            state.SkipWithError("the start-up probe failed");
            return;
        }
        const double microseconds = probe.readAllStandardOutput().trimmed().toDouble();
        // The library takes seconds: 250,000 microseconds are set as 0.25.
        state.SetIterationTime(microseconds / 1e6);
    }
}
// Manual time leaves out the cost of launching the process and waiting for it to end.
BENCHMARK(startup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
