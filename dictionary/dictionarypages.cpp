/*
 * Describes the dictionary editor's four pages as captions, column headings and rows, and moves a
 * row's cells to and from an item's properties. Each page holds one item kind: the legacy page
 * shows Pick-style items and the phrase page shows phrases. DictRowOf and ApplyDictRow keep the
 * column order of DictPageHeadings, so a row read off a page and applied back lands in the same
 * properties.
 */
#include "dictionarypages.h"

#include "conversions.h"

namespace {

QString number(int value) { return QString::number(value); }

} // namespace

QString DictPageCaption(TDictPage page)
{
    switch (page) {
    case dpData:
        return QStringLiteral("Data Fields");
    case dpCalc:
        return QStringLiteral("Calc Fields");
    case dpLegacy:
        return QStringLiteral("Legacy Fields");
    case dpPhrases:
        break;
    }
    return QStringLiteral("Phrases");
}

QStringList DictPageHeadings(TDictPage page)
{
    switch (page) {
    case dpData:
        return { "Column Name", "Pos", "Caption", "Conversion", "Format", "MV", "Association",
            "Description" };
    case dpCalc:
        return { "Column Name", "Expression", "Caption", "Conversion", "Format", "MV", "Association",
            "Description" };
    case dpLegacy:
        return { "Column Name", "Pos", "Caption", "Conversion", "Correlative", "Just", "Length",
            "Description" };
    case dpPhrases:
        break;
    }
    return { "Phrase Name", "Phrase Text", "Description" };
}

TDictType DictTypeOfPage(TDictPage page)
{
    // The array is indexed by the page's value, so its entries follow the order of TDictPage.
    static constexpr TDictType types[DictPageCount] = { dtData, dtCalc, dtPICK, dtPhrase };
    return types[page];
}

// dtData, dtCalc, dtPICK and dtPhrase each find their page; dtNone and dtOther have none and
// return false, leaving page untouched.
bool DictPageOfType(TDictType type, TDictPage& page)
{
    for (int p = 0; p < DictPageCount; ++p) {
        if (DictTypeOfPage(TDictPage(p)) == type) {
            page = TDictPage(p);
            return true;
        }
    }
    return false;
}

QStringList DictRowOf(const TDictionaryItem& item, TDictPage page)
{
    const TDictionaryItem& i = item;
    switch (page) {
    case dpData:
        return { i.Id, number(i.FNo), i.Caption, i.Conversion, i.Fmt, i.MV, i.Association, i.Description };
    case dpCalc:
        return { i.Id, i.Expression, i.Caption, i.Conversion, i.Fmt, i.MV, i.Association, i.Description };
    case dpLegacy:
        // On the legacy page, Expression fills the Correlative column and Fmt fills Just.
        return { i.Id, number(i.FNo), i.Caption, i.Conversion, i.Expression, i.Fmt, number(i.Len),
            i.Description };
    case dpPhrases:
        break;
    }
    return { i.Id, i.Content, i.Description };
}

void ApplyDictRow(TDictionaryItem& item, TDictPage page, const QStringList& given)
{
    QStringList cells = given;
    // Short rows are padded with empty cells, so a missing cell clears its property instead of
    // reading past the end; extra cells are ignored.
    while (cells.size() < DictPageHeadings(page).size())
        cells << QString();
    // The item takes the page's kind, so applying a row can change the item's kind. Cell 0, the
    // column name, is not applied, and Id keeps its value.
    item.DictType = DictTypeOfPage(page);
    switch (page) {
    case dpData:
    case dpCalc:
        if (page == dpData)
            item.FNo = IntOf(cells[1]);
        else
            item.Expression = cells[1];
        item.Caption = cells[2];
        item.Conversion = cells[3];
        item.Fmt = cells[4];
        item.MV = cells[5];
        item.Association = cells[6];
        item.Description = cells[7];
        break;
    case dpLegacy:
        item.FNo = IntOf(cells[1]);
        item.Caption = cells[2];
        item.Conversion = cells[3];
        item.Expression = cells[4];
        item.Fmt = cells[5];
        item.Len = IntOf(cells[6]);
        item.Description = cells[7];
        break;
    case dpPhrases:
        item.Content = cells[1];
        item.Description = cells[2];
        break;
    }
}
