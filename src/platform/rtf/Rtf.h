#pragma once
// Rich text in RTF, read into and written from a QTextDocument.
//
// The reader takes what rich-text memos hold: code pages (1252 and the pages named by the fonts'
// character sets) and \u escapes, the font and colour tables, sizes, bold, italic, underline,
// strike-out, super- and subscript, paragraph alignment, first, left and right indents, space
// before and after, bullets and numbered paragraphs, tab stops, line and page breaks, tables
// (as plain grids) and pictures in PNG, JPEG or device-independent bitmap form. Control words it
// does not know are skipped, and destinations it does not know that are marked ignorable are
// skipped whole; broken input never raises, it reads as far as it makes sense.
//
// The writer writes the same subset, so that our own output reads back to the same document.

#include <string>
#include <string_view>

class QTextDocument;

namespace tl::rtf {

// True when the text starts (after blanks) with the RTF header "{\rtf".
bool LooksLikeRtf(std::string_view text);

// Replaces the document's content with the RTF text. False (and the document left as it was)
// when the text is not RTF at all.
bool ReadRtf(std::string_view rtf, QTextDocument &doc);

// The document as RTF (code page 1252, characters outside it as \u escapes).
std::string WriteRtf(const QTextDocument &doc);

// The plain text of an RTF text (paragraphs joined by line ends "\r\n"); a text that is not RTF
// comes back as it is.
std::string RtfToPlainText(std::string_view rtf);

} // namespace tl::rtf
