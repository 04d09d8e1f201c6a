// One change of a colour slot, from the write of the field's text to the
// repainted parts of the drawn scroll bar, on Qt's offscreen platform.
//
// Time: CPU time per change, the paint included (target: under 1 ms).
// Extent: the counters say how many window pixels one change repaints
// ("painted_px", the union of every paint event's region in the main window)
// against what it should ("expected_px": the slot's parts and its field) and
// the whole window ("window_px"). "widgets" counts the paint events.
#include "editor/Unit1.h"
#include "widgets/Application.h"
#include "widgets/ColourLabel.h"
#include "widgets/Edit.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

// The parts each slot paints, as in the change table.
const std::vector<TColourLabel * TForm1::*> slotParts[8] = {
    {&TForm1::Label13, &TForm1::Label20},
    {&TForm1::Label15, &TForm1::Label16, &TForm1::Label17},
    {&TForm1::Label10},
    {&TForm1::Label14, &TForm1::Label21},
    {&TForm1::Label11, &TForm1::Label18},
    {&TForm1::Label12, &TForm1::Label19},
    {&TForm1::Label22},
    {&TForm1::Label14, &TForm1::Label21, &TForm1::Label22},
};

// Collects what the main window paints, in window coordinates.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    QRegion painted;
    int events = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(object);
            if (widget && widget->window() == m_window) {
                painted += static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(m_window, QPoint()));
                ++events;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

qint64 Area(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

// The main window shown and fully painted once, shared by every benchmark.
TForm1 &Window()
{
    static TForm1 *window = [] {
        auto *w = new TForm1();
        w->show();
        for (int i = 0; i < 1000 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

// Runs the posted updates, which is where the window repaints.
void Repaint()
{
    QCoreApplication::processEvents();
}

void RecordExtent(benchmark::State &state, TForm1 &window, int slot, const std::function<void()> &change)
{
    Repaint();
    QRegion expected(
        window.Field(slot)->geometry().translated(window.Field(slot)->parentWidget()->mapTo(&window, QPoint())));
    for (auto part : slotParts[slot - 1])
        expected += (window.*part)->geometry();
    PaintRecorder recorder(&window);
    change();
    Repaint();
    state.counters["painted_px"] = double(Area(recorder.painted));
    state.counters["expected_px"] = double(Area(expected));
    state.counters["outside_px"] = double(Area(recorder.painted - expected));
    state.counters["window_px"] = double(window.width() * window.height());
    state.counters["widgets"] = recorder.events;
}

// A program write of a complete colour, alternating between two so every
// write is a change.
void BM_WriteCompleteColour(benchmark::State &state)
{
    TForm1 &window = Window();
    const int slot = int(state.range(0));
    if (slot == 8)
        window.Edit8->setEnabled(true);
    TEdit *field = window.Field(slot);
    const QString colours[2] = {QStringLiteral("3366CC"), QStringLiteral("CC6633")};
    // Benchmark runs this function more than once: start from whatever the field holds.
    int i = field->Text() == colours[0] ? 1 : 0;
    RecordExtent(state, window, slot, [&] { field->SetText(colours[i++ & 1]); });
    for (auto _ : state) {
        field->SetText(colours[i++ & 1]);
        Repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteCompleteColour)->DenseRange(1, 8)->ArgName("slot")->Unit(benchmark::kMicrosecond);

// The typed sixth digit and the backspace after it: two changes, one to a
// complete colour and one back to unset, through the key filter.
void BM_TypeSixthDigitAndBackspace(benchmark::State &state)
{
    TForm1 &window = Window();
    TEdit *field = window.Edit4;
    field->SetText(QStringLiteral("3366C"));
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    RecordExtent(state, window, 4, [&] {
        QApplication::sendEvent(field, &digit);
        QApplication::sendEvent(field, &backspace);
    });
    for (auto _ : state) {
        QApplication::sendEvent(field, &digit);
        Repaint();
        QApplication::sendEvent(field, &backspace);
        Repaint();
    }
    if (field->Text() != QStringLiteral("3366C"))
        state.SkipWithError("the typed keys did not reach the field");
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TypeSixthDigitAndBackspace)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(QStringLiteral("Tavrel"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
