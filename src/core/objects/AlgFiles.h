#pragma once
// Helpers that touch the operating system, the shell and data sets: special folders, file
// tests, opening files with their program, typed field values, SQL conditions from key lists,
// the clipboard text of a data set and a geographic bounding box. The routines that need the
// program's query layer (next keys, posting in a transaction) belong to the database core.

#include <functional>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/win/WinTypes.h"

class TDataSet;
class Int_Col;

namespace tl {
// The message boxes these helpers show (caption, text); the user interface installs the real
// one, tests a recorder. Without one the text goes nowhere.
using TUtilityMessageBox = std::function<void(const std::string &caption, const std::string &text)>;
TUtilityMessageBox SetUtilityMessageBox(TUtilityMessageBox box);
// Where CopyDataSetToClipboard puts its text; the user interface installs the clipboard.
using TClipboardWriter = std::function<void(const std::string &text)>;
TClipboardWriter SetClipboardWriter(TClipboardWriter writer);
} // namespace tl

// 1 on the old 9x platform, 2 on the NT line; set by DetectPlatform at start-up.
void DetectPlatform();
int PlatformKind();

std::string GetTempFolder();
// Raises EInOutError "Could not find MyDocuments folder location." when there is none.
std::string GetMyDocumentsFolder();
// <documents>/Temp/Temp<now>.doc; the Temp folder is made with its parents when asked.
std::string TempDocFileName(bool createFolder);
// A search with the path or mask (with * and ?) finds an entry of any kind / a folder.
bool FileOrFolderExists(const std::string &pathOrMask);
bool FolderExists(const std::string &path);
// True when someone else holds the file; a missing file is told to the user and answers false.
bool FileLocked(const std::string &fileName);
bool ShellOpenFile(HWND window, const std::string &fileName);
// Adds the files (by their names, without folders) to the archive, made when missing;
// encrypted (AES-256) when a password is given; the comment set on the archive when given.
// False on any error, and the archive is then left as it was.
bool ZipFiles(const TStrings &files, const std::string &zipFileName, const std::string &password,
              const std::string &comment);
bool ShellOpenFileWithParams(HWND window, const std::string &fileName, const std::string &params);
// A number that changes with the date and the hour; hidden access codes are compared with it.
int TimeBasedCode();
int TimeBasedCodeAt(TDateTime moment);

struct TGeoBox {
  double MinLatitude, MaxLatitude, MinLongitude, MaxLongitude;
};
// The box of the points at Distance kilometres north, south, east and west of the centre.
TGeoBox GeoBoundingBox(double distance, double longitude, double latitude);

void PostIfEditing(TDataSet &dataSet);
// Posts every data set the module (a data module or window) owns.
void PostAllDataSets(TComponent &dataModule);
// Raises Exception(message) when raise, else adds the message and an empty line.
void AddMessageOrRaise(TStrings &list, const std::string &message, bool raise);

enum TFieldValueKind { fvInteger = 1, fvSingle = 2, fvDouble = 3, fvDouble2 = 4, fvBoolean = 5, fvDateTime = 6,
                       fvDateTime2 = 7, fvString = 8 };
// The field's value converted by kind; a null field gives the default and the answer false.
bool GetFieldValue(const std::string &fieldName, TDataSet &dataSet, int kind, const Variant &defaultValue,
                   Variant &value, bool refresh);
int TableFieldAsInteger(const std::string &fieldName, TDataSet &table, bool refresh);
float TableFieldAsSingle(const std::string &fieldName, TDataSet &table, bool refresh);

// "(FIELD in (3,5))"; empty without keys.
std::string IntColToInCondition(const std::string &fieldName, const Int_Col &keys);
// The SQL text up to the first WHERE and the one character after it; all of it without one.
std::string SqlUpToWhere(const std::string &sql);
// The data set as tab-separated lines (header of display names, one line per record).
std::string DataSetToTabText(TDataSet &dataSet, int decimals, int tag, bool onlyTagged);
void CopyDataSetToClipboard(TDataSet &dataSet, int decimals, int tag, bool onlyTagged);
