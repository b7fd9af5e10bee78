#pragma once
// Rich text (RTF, or plain text) printed on a printer as a document of as many pages as the
// text needs, laid out in the printable page.

#include <string>

class TPrinter;

namespace tl::print {

// Prints the text on printer as one job titled title: the pages go where the printer's
// output sends them. A text that is not RTF prints as plain text. Returns the number of pages.
int PrintRichText(TPrinter *printer, const std::string &text, const std::string &title);

} // namespace tl::print
