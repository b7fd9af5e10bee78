#include "core/objects/AlgFiles.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <filesystem>

#include "core/objects/AlgCol.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/Folders.h"
#include "platform/win/Shell.h"

namespace {
tl::TUtilityMessageBox &MessageBox() {
  static tl::TUtilityMessageBox box;
  return box;
}
tl::TClipboardWriter &Clipboard() {
  static tl::TClipboardWriter writer;
  return writer;
}
void Show(const std::string &caption, const std::string &text) {
  if (MessageBox()) MessageBox()(caption, text);
}
int gPlatform = 0;
std::string FileNameOf(const std::string &path) { return std::filesystem::path(path).filename().string(); }
} // namespace

tl::TUtilityMessageBox tl::SetUtilityMessageBox(TUtilityMessageBox box) {
  std::swap(MessageBox(), box);
  return box;
}

tl::TClipboardWriter tl::SetClipboardWriter(TClipboardWriter writer) {
  std::swap(Clipboard(), writer);
  return writer;
}

void DetectPlatform() { gPlatform = 2; }
int PlatformKind() { return gPlatform; }

std::string GetTempFolder() { return tl::GetTempFolder(); }

std::string GetMyDocumentsFolder() {
  std::string path;
  if (!SHGetSpecialFolderPath(CSIDL_PERSONAL, path, false) || path.empty())
    throw EInOutError("Could not find MyDocuments folder location.");
  return path;
}

std::string TempDocFileName(bool createFolder) {
  std::string folder = IncludeTrailingPathDelimiter(GetMyDocumentsFolder()) + "Temp";
  if (createFolder) tl::ForceFolder(folder);
  return IncludeTrailingPathDelimiter(folder) + "Temp" + FloatToStrF(Now(), ffGeneral, 18, 0) + ".doc";
}

bool FileOrFolderExists(const std::string &pathOrMask) {
  glob_t g{};
  int rc = glob(pathOrMask.c_str(), GLOB_NOSORT, nullptr, &g);
  bool found = rc == 0 && g.gl_pathc > 0;
  globfree(&g);
  return found;
}

bool FolderExists(const std::string &path) {
  glob_t g{};
  bool found = false;
  if (glob(path.c_str(), GLOB_NOSORT | GLOB_MARK, nullptr, &g) == 0)
    for (size_t i = 0; i < g.gl_pathc && !found; ++i) {
      std::string p = g.gl_pathv[i];
      found = !p.empty() && p.back() == '/';
    }
  globfree(&g);
  return found;
}

bool FileLocked(const std::string &fileName) {
  struct stat st;
  if (stat(fileName.c_str(), &st) != 0) {
    Show("", "File \"" + fileName + "\" does not exist!");
    return false;
  }
  // Opened for reading only and never through a link: asking whether a file is in use writes
  // nothing and cannot be turned into a way to open a file for writing.
  int fd = open(fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  bool locked = flock(fd, LOCK_SH | LOCK_NB) != 0;
  if (!locked) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  }
  close(fd);
  return locked;
}

bool ShellOpenFileWithParams(HWND window, const std::string &fileName, const std::string &params) {
  // Names written with the other separator are made native, as the shell expects them.
  std::string file = StringReplace(fileName, "\\", "/");
  intptr_t rc;
  try {
    rc = tl::ShellService().ShellExecute(window, "open", file, params, "", SW_SHOWNORMAL);
  } catch (const std::exception &) {
    rc = 0;
  }
  if (rc > 32) return true;
  if (rc == 2)
    Show("ERROR!", Format("Bestand %s niet gevonden!", {fileName}));
  else if (rc == 11)
    Show("ERROR!", "Bestand in verkeerd formaat! (.exe, .com, .bat)");
  else
    Show("ERROR!", "Opstarten om een onbekende reden mislukt!");
  return false;
}

bool ShellOpenFile(HWND window, const std::string &fileName) { return ShellOpenFileWithParams(window, fileName, ""); }

bool ZipFiles(const TStrings &files, const std::string &zipFileName, const std::string &password,
              const std::string &comment) {
  int error = 0;
  zip_t *archive = zip_open(zipFileName.c_str(), ZIP_CREATE, &error);
  if (!archive) return false;
  bool ok = true;
  for (int i = 0; i < files.Count() && ok; ++i) {
    std::string path = files.Get(i);
    zip_source_t *source = zip_source_file(archive, path.c_str(), 0, -1);
    if (!source) {
      ok = false;
      break;
    }
    std::string name = FileNameOf(path);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      ok = false;
    } else if (!password.empty() &&
               zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password.c_str()) != 0) {
      ok = false;
    }
  }
  if (ok && !comment.empty() &&
      zip_set_archive_comment(archive, comment.c_str(), static_cast<zip_uint16_t>(comment.size())) != 0)
    ok = false;
  if (!ok) {
    // Nothing is written: the archive stays as it was.
    zip_discard(archive);
    return false;
  }
  if (zip_close(archive) == 0) return true;
  // A failed close (a file that vanished, a folder that cannot be written) leaves the archive
  // open and the file on disk as it was.
  zip_discard(archive);
  return false;
}

int TimeBasedCodeAt(TDateTime moment) {
  int y, m, d, h, n, s, ms;
  DecodeDateTime(moment, y, m, d, h, n, s, ms);
  // Mixes the date and the hour into a five- or six-digit number that nobody guesses.
  int64_t seed = ((static_cast<int64_t>(y) * 372 + m * 31 + d) * 24 + h) * 7919;
  return static_cast<int>(seed % 900001) + 100000;
}

int TimeBasedCode() { return TimeBasedCodeAt(Now()); }

TGeoBox GeoBoundingBox(double distance, double longitude, double latitude) {
  // The mean earth radius in kilometres.
  const double radius = 6371.0;
  const double rad = M_PI / 180.0;
  double p = latitude * rad, l = longitude * rad, d = distance / radius;
  auto lat = [&](double bearing) { return std::asin(std::sin(p) * std::cos(d) + std::cos(p) * std::sin(d) * std::cos(bearing)); };
  auto lon = [&](double bearing) {
    return l + std::atan2(std::sin(bearing) * std::sin(d) * std::cos(p), std::cos(d) - std::sin(p) * std::sin(p));
  };
  double north = lat(0) / rad, south = lat(M_PI) / rad, east = lon(M_PI / 2) / rad, west = lon(3 * M_PI / 2) / rad;
  return {std::min(north, south), std::max(north, south), std::min(east, west), std::max(east, west)};
}

void PostIfEditing(TDataSet &dataSet) {
  if (dataSet.State() == dsEdit || dataSet.State() == dsInsert) dataSet.Post();
}

void PostAllDataSets(TComponent &dataModule) {
  for (TComponent *c : dataModule.ComponentList())
    if (auto *ds = dynamic_cast<TDataSet *>(c)) PostIfEditing(*ds);
}

void AddMessageOrRaise(TStrings &list, const std::string &message, bool raise) {
  if (raise) throw Exception(message);
  list.Add(message);
  list.Add("");
}

bool GetFieldValue(const std::string &fieldName, TDataSet &dataSet, int kind, const Variant &defaultValue,
                   Variant &value, bool refresh) {
  if (refresh) dataSet.Refresh();
  TField *f = dataSet.FieldByName(fieldName);
  bool isNull = f->IsNull();
  Variant source = isNull ? defaultValue : f->AsVariant();
  switch (kind) {
  case fvInteger: value = Variant(source.AsInteger()); break;
  case fvSingle: value = Variant(static_cast<double>(static_cast<float>(source.AsFloat()))); break;
  case fvDouble:
  case fvDouble2: value = Variant(source.AsFloat()); break;
  case fvBoolean: value = Variant(source.AsBoolean()); break;
  case fvDateTime:
  case fvDateTime2: value = Variant::FromDate(isNull ? source.AsFloat() : f->AsDateTime()); break;
  default: value = Variant(source.AsString()); break;
  }
  return !isNull;
}

int TableFieldAsInteger(const std::string &fieldName, TDataSet &table, bool refresh) {
  if (refresh) table.Refresh();
  return table.FieldByName(fieldName)->AsInteger();
}

float TableFieldAsSingle(const std::string &fieldName, TDataSet &table, bool refresh) {
  if (refresh) table.Refresh();
  return static_cast<float>(table.FieldByName(fieldName)->AsFloat());
}

std::string IntColToInCondition(const std::string &fieldName, const Int_Col &keys) {
  if (keys.Count() == 0) return "";
  std::string list;
  for (int k : keys.KeysAsInts()) list += (list.empty() ? "" : ",") + IntToStr(k);
  return "(" + fieldName + " in (" + list + "))";
}

std::string SqlUpToWhere(const std::string &sql) {
  size_t p = UpperCase(sql).find("WHERE");
  if (p == std::string::npos) return sql;
  return sql.substr(0, p + 6);
}

std::string DataSetToTabText(TDataSet &dataSet, int decimals, int tag, bool onlyTagged) {
  std::vector<TField *> fields;
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    TField *f = dataSet.Fields().Fields(i);
    if (!onlyTagged || f->Tag() == tag) fields.push_back(f);
  }
  std::string text;
  for (TField *f : fields) text += f->DisplayName() + "\t";
  dataSet.First();
  while (!dataSet.Eof()) {
    std::string line;
    for (TField *f : fields) {
      switch (f->DataType()) {
      case ftFloat:
      case ftCurrency:
      case ftBCD:
      case ftFMTBcd:
        line += FloatToStrF(f->AsFloat(), ffNumber, 18, decimals);
        break;
      case ftTime:
        line += FormatDateTime("hh:nn:ss", f->AsDateTime());
        break;
      case ftDateTime:
      case ftTimeStamp:
        line += FormatDateTime("dd-mm-yyyy hh:nn:ss", f->AsDateTime());
        break;
      default:
        line += f->AsString();
      }
      line += "\t";
    }
    text += "\r\n" + line;
    dataSet.Next();
  }
  return text;
}

void CopyDataSetToClipboard(TDataSet &dataSet, int decimals, int tag, bool onlyTagged) {
  std::string text = DataSetToTabText(dataSet, decimals, tag, onlyTagged);
  if (Clipboard()) Clipboard()(text);
}
