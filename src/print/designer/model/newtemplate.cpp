/*
 * Supplies the fixed bytes of a new template: one XML report with CRLF line ends, a data page, and
 * one A4 report page whose master data band spans the width between the margins. The band is bound
 * to frxDBDataset1, the same name listed under Datasets, so the two names must change together.
 */
#include "newtemplate.h"

namespace NewTemplate {

// At 96 px per inch, 1 mm is 3.779528 px, so the band's 94.48819 px height is 25 mm and the 10 mm
// margins match the 190 mm width.
QByteArray bytes()
{
    // Numbers with a decimal point, as new files are written; 718.11024 px is the 190 mm between
    // the margins of an A4 page, 18.89765 px the data band's first 5 mm.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
        "<TfrxReport Version=\"6.9.3\" DotMatrixReport=\"False\" IniFile=\"\\Software\\Fast "
        "Reports\" PreviewOptions.Buttons=\"167935\" PreviewOptions.Zoom=\"1\" "
        "PrintOptions.Printer=\"Default\" PrintOptions.PrintOnSheet=\"0\" "
        "ScriptLanguage=\"PascalScript\" ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\">\r\n"
        "  <Datasets>\r\n"
        "    <item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>\r\n"
        "  </Datasets>\r\n"
        "  <TfrxDataPage Name=\"Data\" Height=\"1000\" Left=\"0\" Top=\"0\" Width=\"1000\"/>\r\n"
        "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
        "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" "
        "ColumnWidth=\"0\" ColumnPositions.Text=\"\" Frame.Typ=\"0\" MirrorMode=\"0\" "
        "HGuides.Text=\"\" VGuides.Text=\"\">\r\n"
        "    <TfrxMasterData Name=\"MasterData1\" FillType=\"ftBrush\" Frame.Typ=\"0\" "
        "Height=\"94.48819\" Left=\"0\" Top=\"18.89765\" Width=\"718.11024\" "
        "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\" RowCount=\"0\"/>\r\n"
        "  </TfrxReportPage>\r\n"
        "</TfrxReport>\r\n");
}

}
