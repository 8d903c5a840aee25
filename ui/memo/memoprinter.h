#pragma once

#include "basicmemo.h"

#include <Qsci/qsciprinter.h>

// The control's printout: the title at the top of every page and the page
// prefix with the page number at the bottom.
class TMemoPrinter : public QsciPrinter {
public:
    explicit TMemoPrinter(const TMemoPrintOptions& options);

    const TMemoPrintOptions& options() const { return fOptions; }

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) override;

    // Header and footer of one page, shared with TBasicMemo::PrintToCanvas;
    // area shrinks by the room they take.
    static void drawPageFrame(
        QPainter& painter, bool drawing, QRect& area, int pageNumber, const TMemoPrintOptions& options);

private:
    TMemoPrintOptions fOptions;
};
