#pragma once

#include "snippets.h"

#include <QByteArray>

// The text of the snippet file: 8-bit text, CR LF line ends, an XML
// declaration line, two blanks of indentation per level:
//
//   <?xml version="1.0"?>
//   <snippets>
//     <folder name="Loops">
//       <snippet title="For">FOR I = 1 TO N\n
//   NEXT I</snippet>
//     </folder>
//   </snippets>
//
// A CR in snippet text is stored as backslash, n (so a CR LF line break
// becomes backslash, n and a raw LF, and the reader drops every CR and LF
// of the file). Text escapes "&", "<", ">", "'" (as "&pos;") and the double
// quote; titles and folder names are trimmed and only their double quotes
// are escaped. Characters beyond the 8-bit range are written as numeric
// references so that they survive.

QByteArray WriteSnippetDocument(const TSnippets::FolderMap& folders);

struct TSnippetFolder {
    QString name;
    std::vector<TSnippet> snippets;
};

// Where a damaged snippet file stops making sense: line and column (from 1)
// in the file's text, and what is wrong there.
struct TSnippetFileFault {
    int line = 0;
    int column = 0;
    QString reason;
};

// The folders of a snippet file in file order, each with its snippets. A
// malformed or truncated document answers false, tells where in `fault` and
// still gives what could be read before that place: every folder whose start
// tag was read, with each snippet read whole.
bool ReadSnippetDocument(
    const QByteArray& bytes, std::vector<TSnippetFolder>& folders, TSnippetFileFault* fault = nullptr);
