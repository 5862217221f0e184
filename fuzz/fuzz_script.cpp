// A template's script: parsed and run by the handlers of a small label template (the page, its
// data band, a text and a bar code) while three labels are laid out, then the page is painted.

#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

MemoryTable *table = nullptr;
// Built once by LLVMFuzzerInitialize and shared by every run; each run copies design and changes
// only its script, so nothing one script does carries over to the next.
Report *design = nullptr;

// A page of PaperWidth 50 and PaperHeight 60 holding a page-number text and one data band with a
// field text, a fixed text and a Code 128 bar code; the page, the page-number text, the band, the
// field text and the bar code each name an OnBeforePrint handler the fuzzed script may define,
// Memo2 names none.
const char *const labels = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
<Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>
<TfrxReportPage Name="Page1" PaperWidth="50" PaperHeight="60" OnBeforePrint="Page1OnBeforePrint">
<TfrxMemoView Name="PageMemo" Left="0" Top="150" Width="100" Height="20" Text="strana [Page#]" OnBeforePrint="PageMemoOnBeforePrint"/>
<TfrxMasterData Name="MasterData1" Height="70" Width="180" DataSet="frxDBDataset1" DataSetName="frxDBDataset1" OnBeforePrint="MasterData1OnBeforePrint">
<TfrxMemoView Name="Memo1" Left="0" Top="0" Width="150" Height="20" Text="[frxDBDataset1.&#34;nazev&#34;]" OnBeforePrint="Memo1OnBeforePrint"/>
<TfrxMemoView Name="Memo2" Left="0" Top="20" Width="150" Height="20" Text="x"/>
<TfrxBarCodeView Name="BarCode1" Left="0" Top="40" Width="150" Height="30" BarType="bcCode128" DataSetName="frxDBDataset1" DataField="kod" Text="123" OnBeforePrint="BarCode1OnBeforePrint"/>
</TfrxMasterData>
</TfrxReportPage>
</TfrxReport>
)";

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Set before the application object is built, so that fonts and painting work with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The three rows include an empty name, a null price and a null text2, so the handlers also
    // meet empty and null values.
    table = new MemoryTable({ "id", "kod", "nazev", "cena", "text1", "text2" });
    table->appendRow({ 1, "8590000000001", "Káva zrnková", 249.9, "1 kg", QVariant() });
    table->appendRow({ 2, "8590000000002", "", QVariant(), "", "akce" });
    table->appendRow({ 3, "8590000000003", "Čaj", 19.5, "x", "ok" });
    // The fixed template is read once here, so each run spends its time on the script alone.
    design = new Report(TemplateReader::read(QByteArray(labels), QStringLiteral("fuzz.fr3")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Report report = *design;
    report.script = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A TemplateError from running the script, laying out or painting is the expected refusal; any
    // other exception leaves the harness and reaches the fuzzer.
    try {
        // A fixed date and time keeps the layout of one input the same on every run.
        const PreparedReport prepared
            = Preparer::prepare(report, *table, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        // A layout with no pages leaves nothing to paint.
        if (prepared.pages.empty())
            return 0;
        // Page 0 is painted at scale 1.0 without fitting the paper to the image, so whatever falls
        // outside the 190 by 230 picture is clipped.
        QImage image(190, 230, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PagePainter(prepared).paint(painter, 0, 1.0, true);
    } catch (const TemplateError &) {
        // refused with a message
    }
    return 0;
}
