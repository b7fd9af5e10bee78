#pragma once
// The report exchange file: one designable report with the description of its kind, its tab
// and the selections its filters use, carried between administrations in a compound file.
// The wizard (Frm_ImportExportReport) and the database update steps work through these
// routines; nothing here shows a window except the messages of unreadable streams.
//
// An import is one transaction: it installs the whole report or, when any step fails or the
// file is not sound, nothing at all.

#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"

class TDataSet;
class TStrings;
class TStructuredStorage;

// A report exchange file that is refused; the message says why, in the program's words.
TL_DECLARE_EXCEPTION(EReportExchange, Exception)

// ---- text streams: lines of 8-bit ANSI text, each ended with CR LF
// The stream's lines joined and ended with CR LF; when there is no such stream, shows "Failed
// opening stream " with its name and leaves Text as it was.
void ReadStorageStreamText(const TStructuredStorage &Storage, const std::string &StreamName, std::string &Text);
// Writes Text as lines each ended with CR LF (a trailing empty line is not kept); false after
// showing "Failed opening stream " with the name when the stream cannot be made.
bool WriteStorageStreamText(TStructuredStorage &Storage, const std::string &StreamName, const std::string &Text);
// Text split into lines on CR, LF or CR LF; a last line break makes no empty line.
std::vector<std::string> SplitLines(const std::string &Text);

namespace tl::reports {

// The row text of the current row: the names of the written columns joined by ", ", then one
// value line each ("#13#10" for a line break inside a value). Columns in Excluded, NULL columns
// and the two date columns of the report table are left out. An empty data set gives no lines.
std::vector<std::string> FieldListText(TDataSet *DataSet, const std::vector<std::string> &Excluded);
// Creates the stream (replacing one of that name) with the bytes of the blob field; shows
// "The stream "X" was not created" when it cannot be made.
bool CopyBlobToStream(TStructuredStorage &Storage, const std::string &StreamName, TDataSet *DataSet,
                      const std::string &FieldName);
// The root stream names of the storage.
std::vector<std::string> ListStreams(const TStructuredStorage &Storage);

// The statement that recreates the view, from the catalogue of the administration.
std::string ViewStatement(const std::string &ViewName);

// Writes the report row (current row of Report) with its kind's description row (current row of
// Description, may be empty) to FileName, logging each step. False when the file cannot be made.
bool ExportReportFile(const std::string &FileName, TDataSet *Report, TDataSet *Description, TStrings *Log);

// Line 2 and line 1 of the "SQL" stream (name and kind); both empty when the file cannot be read
// (the message "Cannot open File" is shown then).
void ReadReportInfo(const std::string &FileName, std::string &Name, std::string &Group);
// Whether a report of that name and kind exists; false for an empty kind.
bool ReportExists(const std::string &Name, const std::string &Group);
// The next free value of the report tabs ("RPTAB" descriptions).
int NextReportTabValue();

// The next value of a table's key generator; a generator that stayed behind the keys in use
// (rows written without it) is moved past them first. Table and key are fixed names.
long long NextKey(const std::string &Generator, const std::string &Table, const std::string &Key);

// Imports one report exchange file (see the top of this file). ReportOrder -1 keeps the stored
// order, an empty NewName the stored name. Raises EReportExchange when the file cannot be opened
// or is refused; database errors surface as they are. Everything else is logged into Log.
// The report's script (if it has one) waits for acceptance unless AcceptScript is set, which
// the caller sets only for a user with the right to design reports who accepted it. Returns the
// report's row id.
long long ImportReportFile(const std::string &FileName, TStrings *Log, int ReportOrder, bool Overwrite,
                           std::string NewName, bool AcceptScript = false);
// The definition with its script held for acceptance (Accepted false) or let go (true); Awaiting
// tells whether the result still waits. A definition without script comes back as it is.
std::string HoldImportedScript(const std::string &Definition, bool Accepted, bool &Awaiting);
// Lets the script of an imported report run: for a user with the right to design reports.
void AcceptImportedReportScript(long long ReportId);

} // namespace tl::reports
