// The source editor on a big item, offscreen:
// - opening a 100,000-line BASIC item in the source editor window, coloured,
//   shown and painted, against a plain QScintilla control without a lexer
//   loading, showing and painting the same text;
// - one keystroke in that item, with its styling and painting: a letter
//   typed inside a name (the line's tokens stay what they were around it)
//   and a quote that opens a string (the rest of the line changes colour),
//   at line 50,000 in windows of several heights and nearer the start, so
//   that the figures show what the time grows with;
// - the memory the open item takes (growth of the resident set), against
//   the size of its text in UTF-16.
#include "basicmemo.h"
#include "dynarray.h"
#include "editorform.h"
#include "generatedbasic.h"
#include "languagefactory.h"
#include "recordtext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int ItemLines = 100000;
constexpr int TypingLine = 50000;
const QString Language = QStringLiteral("UniVerse Basic");

struct Fixture {
    SilentInteraction interaction;
    TLanguageFactory languages { interaction };
    QStringList program = generateProgram(ItemLines);
    QString record = program.join(FieldMark);
    QString editorText = RecordToEditorText(record);

    Fixture() { languages.load(QStringLiteral(TORVANE_SOURCE_DIR) + QStringLiteral("/syntax")); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Shows the window and paints it at once, as the first paint after opening.
void showAndPaint(QWidget& window, QsciScintilla& control)
{
    window.resize(900, 700);
    window.show();
    for (int round = 0; round < 100 && !window.windowHandle()->isExposed(); ++round)
        QApplication::processEvents();
    control.viewport()->repaint();
}

// The source editor window as the main window opens an item in it.
std::unique_ptr<TfEditorForm> openEditor(const QString& record)
{
    auto form = std::make_unique<TfEditorForm>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->setLanguages(&fixture().languages);
    form->setRec(record);
    form->setLoadedRecord(record);
    form->setModified(false);
    form->setLanguage(Language);
    showAndPaint(*form, *form->memo());
    return form;
}

bool painted(QsciScintilla& control)
{
    return control.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) > 0;
}

void BM_OpenPlainScintilla(benchmark::State& state)
{
    const QString& text = fixture().editorText;
    for (auto _ : state) {
        auto control = std::make_unique<QsciScintilla>();
        control->setUtf8(true);
        control->setText(text);
        showAndPaint(*control, *control);
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPlainScintilla)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSourceEditor(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.languages.languageByName(Language)) {
        state.SkipWithError("UniVerse Basic definition not found");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<TfEditorForm> form = openEditor(f.record);
        state.PauseTiming();
        const bool coloured = painted(*form->memo());
        form.reset();
        state.ResumeTiming();
        if (!coloured) {
            state.SkipWithError("the editor painted no coloured text");
            break;
        }
    }
}
BENCHMARK(BM_OpenSourceEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void sendKey(QWidget& target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

// One keystroke on a line of the 100,000-line item and the paint that shows
// it. Iterations alternate between typing the character and taking it back
// with Backspace, so every one is a keystroke at the same place. Arguments:
// window height in pixels, line (from 1).
void typeOnLine(benchmark::State& state, int key, const QString& character, const QString& before)
{
    const int height = int(state.range(0));
    const int line = int(state.range(1)) - 1;
    std::unique_ptr<TfEditorForm> form = openEditor(fixture().record);
    TBasicMemo& memo = *form->memo();
    form->resize(900, height);
    const int column = int(memo.lineText(line).indexOf(before));
    memo.setFocus();
    memo.setCaret(line, column);
    memo.viewport()->repaint(); // the view comes to the line before timing starts

    bool typed = false;
    for (auto _ : state) {
        if (typed)
            sendKey(memo, Qt::Key_Backspace, QString());
        else
            sendKey(memo, key, character);
        typed = !typed;
        memo.viewport()->repaint();
    }
    if (column < 0 || memo.lineText(line).indexOf(before) != column + (typed ? 1 : 0))
        state.SkipWithError("the keystrokes did not reach the line");
    state.SetLabel(
        std::to_string(memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) + " lines on screen");
}

// At line 50,000 in windows of three heights; at 700 pixels also near the
// start, which shows what else the time grows with.
void typingPlaces(benchmark::internal::Benchmark* benchmark)
{
    for (int height : { 350, 700, 1400 })
        benchmark->Args({ height, TypingLine });
    for (int line : { 500, 5000 })
        benchmark->Args({ 700, line });
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

// A letter inside a name: the line's tokens stay what they were around it.
void BM_KeystrokeInName(benchmark::State& state)
{
    typeOnLine(state, Qt::Key_Q, QStringLiteral("Q"), QStringLiteral("VALUE"));
}
BENCHMARK(BM_KeystrokeInName)->Apply(typingPlaces);

// A quote that opens a string: the rest of the line changes colour.
void BM_KeystrokeOpeningString(benchmark::State& state)
{
    typeOnLine(state, Qt::Key_QuoteDbl, QStringLiteral("\""), QStringLiteral("TRIM"));
}
BENCHMARK(BM_KeystrokeOpeningString)->Apply(typingPlaces);

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The growth of the resident set while the item is open, freed memory given
// back to the system before each reading. The text arrives as the record the
// server sent, which the window keeps as the loaded version; it counts.
void BM_OpenItemMemory(benchmark::State& state)
{
    Fixture& f = fixture();
    openEditor(QStringLiteral("warm up")).reset(); // fonts, styles, first-window costs
    double growth = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = residentBytes();
        std::unique_ptr<TfEditorForm> form = openEditor(f.program.join(FieldMark));
        QApplication::processEvents();
        malloc_trim(0);
        growth = double(residentBytes() - before);
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    const double utf16 = double(f.record.size()) * 2;
    state.counters["text_utf16_MB"] = utf16 / 1e6;
    state.counters["growth_MB"] = growth / 1e6;
    state.counters["growth_per_utf16"] = growth / utf16;
}
BENCHMARK(BM_OpenItemMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The offscreen platform's remarks on window sizes would bury the figures.
void quietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(quietWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
