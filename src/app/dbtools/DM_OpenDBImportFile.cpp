#include "app/dbtools/DM_OpenDBImportFile.h"

#include "app/dbtools/DbfTable.h"
#include "app/dbtools/SqlTool.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TDMOpenDBImportFile, TComponent)

TDMOpenDBImportFile::TDMOpenDBImportFile(TComponent *owner) : TComponent(owner) { SetName("DMOpenDBImportFile"); }

bool TDMOpenDBImportFile::ChooseFile() {
  TOpenDialog OpenDialog(nullptr);
  OpenDialog.SetFilter(TranslateText("dBase bestanden (*.dbf)|*.dbf;*.DBF|Alle bestanden (*.*)|*.*"));
  OpenDialog.SetOptions(OpenDialog.Options() | ofFileMustExist);
  if (!OpenDialog.Execute()) {
    FilePath.clear();
    FileName.clear();
    return false;
  }
  FilePath = IncludeTrailingPathDelimiter(ExtractFilePath(OpenDialog.FileName()));
  FileName = ExtractFileName(OpenDialog.FileName());
  return true;
}

bool TDMOpenDBImportFile::ImportFile() {
  if (!ChooseFile())
    return false;
  return ImportChosenFile();
}

bool TDMOpenDBImportFile::ImportChosenFile() {
  FRows = 0;
  FTable = UpperCase(Trim(ChangeFileExt(FileName, "")));
  // The file's name becomes a table name in the statements: only a plain name is taken.
  if (!tl::dbtools::IsPlainIdentifier(FTable))
    throw EDatabaseError(
        Format(TranslateText("De bestandsnaam %s kan niet als tabelnaam worden gebruikt."), {FileName}));
  for (const std::string &p : tl::dbtools::ProtectedTables())
    if (p == FTable)
      throw EDatabaseError(Format(TranslateText("De tabel %s mag niet worden vervangen."), {FTable}));
  // Read and checked whole first: a damaged file leaves the database as it was.
  const tl::dbtools::TDbfTable dbf = tl::dbtools::TDbfTable::Load(FilePath + FileName);

  TUniQvConnection *connection = FindConnection(FDatabaseName);
  if (!connection)
    throw EDatabaseError(Format(TranslateText("De database %s is niet geopend."), {FDatabaseName}));
  auto exists = NewQuery(FDatabaseName);
  tl::db::OpenWith(*exists, "select count(*) from rdb$relations where rdb$relation_name = :N", {{"N", Variant(FTable)}});
  const bool replace = exists->Fields()[0]->AsInteger() > 0;
  exists.reset();
  if (replace && ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                                 Format(TranslateText("De tabel %s bestaat al en wordt vervangen door de gegevens van "
                                                      "%s. Wilt u doorgaan?"),
                                        {FTable, FileName}),
                                 3, AnswerBit(awOK) | AnswerBit(awCancel), awCancel) != awOK)
    return false;
  CreateTable(*connection, dbf, replace);

  std::string names, params;
  for (size_t i = 0; i < dbf.Fields().size(); ++i) {
    names += (i ? "," : "") + dbf.Fields()[i].Name;
    params += (i ? "," : "") + std::string(":P") + IntToStr(static_cast<int64_t>(i));
  }
  tl::db::TTransactionScope tx(*connection);
  tl::db::TPreparedStatement ins("insert into " + FTable + " (" + names + ") values (" + params + ")", FDatabaseName);
  std::vector<std::pair<std::string, Variant>> values(dbf.Fields().size());
  for (size_t i = 0; i < values.size(); ++i)
    values[i].first = "P" + IntToStr(static_cast<int64_t>(i));
  for (const auto &row : dbf.Rows()) {
    for (size_t i = 0; i < values.size(); ++i)
      values[i].second = row[i];
    ins.Execute(values);
  }
  tx.Commit();
  FRows = static_cast<int>(dbf.Rows().size());
  return true;
}

void TDMOpenDBImportFile::CreateTable(TUniConnection &connection, const tl::dbtools::TDbfTable &dbf, bool replace) {
  std::string columns;
  for (const tl::dbtools::TDbfField &f : dbf.Fields())
    columns += (columns.empty() ? "" : ", ") + f.Name + " " + tl::dbtools::TDbfTable::SqlType(f);
  // The old table goes and the new one comes in one transaction: a structure the database
  // refuses (a field named with a reserved word) leaves the old table in place.
  tl::db::TTransactionScope tx(connection);
  if (replace)
    connection.ExecSQL("drop table " + FTable);
  connection.ExecSQL("create table " + FTable + " (" + columns + ")");
  tx.Commit();
  connection.InvalidateMetadata();
}
