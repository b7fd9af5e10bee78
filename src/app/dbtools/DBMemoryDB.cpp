#include "app/dbtools/DBMemoryDB.h"

#include "app/dbtools/SqlTool.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TDBMemoryDB, TComponent)

namespace {

TQvkbmMemTable *Structure(TComponent *owner, const char *name,
                          std::initializer_list<std::pair<const char *, std::pair<TFieldType, int>>> fields) {
  auto *t = new TQvkbmMemTable(owner);
  t->SetName(name);
  for (const auto &[field, type] : fields)
    t->FieldDefs().Add(field, type.first, type.second);
  return t;
}

void Inform(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), text, 2); }

} // namespace

TDBMemoryDB::TDBMemoryDB(TComponent *owner) : TComponent(owner) {
  const auto s100 = std::pair{ftString, 100}, s50 = std::pair{ftString, 50}, i = std::pair{ftInteger, 0},
             memo = std::pair{ftMemo, 0};
  FTables = Structure(this, "FTables", {{"OWNER", s50}, {"NAME", s100}, {"RELID", i}, {"DATA", i}});
  FViews = Structure(this, "FViews", {{"OWNER", s50}, {"NAME", s100}, {"RELID", i}, {"QRY", memo}, {"DATA", i}});
  FColumns = Structure(this, "FColumns",
                       {{"RELNAME", s100}, {"FLDNAME", s100}, {"POSITION", i}, {"FLDTYPE", i}, {"FLDSUBTYPE", i},
                        {"FLDDIMENSION", i}, {"FLDLENGTH", i}});
  FGenerators = Structure(this, "FGenerators", {{"GENERATER", s100}, {"RELNAME", s100}, {"FLDNAME", s100}});
  FIndices = Structure(this, "FIndices", {{"INDNAME", s100}, {"INDUNIQUE", i}, {"INDTYPE", i}, {"INDFLDNAME", s100}});
  FRelationDiagram = Structure(this, "FRelationDiagram",
                               {{"TBLNAME1", s100}, {"TBLNAME2", s100}, {"FLDNAME1", s100}, {"FLDNAME2", s100},
                                {"RELTYPE", i}});
  FModuleColumns = Structure(this, "FModuleColumns", {});
  qry = new TUniQvQuery(this);
  qry->SetName("qry");
  qry->SetReadOnly(true);
}

TDBMemoryDB::~TDBMemoryDB() { FreeTableImages(); }

void TDBMemoryDB::SetDatabaseName(const std::string &name) {
  FDatabaseName = name;
  for (TQvkbmMemTable *t : {FTables, FViews, FColumns, FGenerators, FIndices})
    t->SetDatabasename(name);
  qry->SetDatabaseName(name);
}

void TDBMemoryDB::Load(TQvkbmMemTable *table, const std::string &sql) {
  table->Close();
  table->CreateTable();
  auto q = NewQuery(FDatabaseName);
  q->SQL()->SetText(sql);
  q->Open();
  table->DisableControls();
  for (; !q->Eof(); q->Next()) {
    table->Append();
    for (int f = 0; f < q->FieldCount(); ++f)
      // FLDPOSITION (POSITION is a reserved word) fills the field POSITION.
      if (TField *target = table->FindField(q->Fields()[f]->FieldName() == "FLDPOSITION" ? std::string("POSITION")
                                                                                        : q->Fields()[f]->FieldName()))
        target->SetValue(q->Fields()[f]->IsNull() ? Variant::Null()
                                                  : target->DataType() == ftString
                                                        ? Variant(Trim(q->Fields()[f]->AsString()))
                                                        : q->Fields()[f]->Value());
    table->Post();
  }
  table->First();
  table->EnableControls();
}

void TDBMemoryDB::SetActive(bool active) {
  if (!active) {
    for (TQvkbmMemTable *t : {FTables, FViews, FColumns, FGenerators})
      t->Close();
    FActive = false;
    return;
  }
  Load(FTables, "select RDB$OWNER_NAME as OWNER, RDB$RELATION_NAME as NAME, RDB$RELATION_ID AS RELID from RDB$RELATIONS "
                " where RDB$SYSTEM_FLAG <> 1 and RDB$VIEW_SOURCE IS NULL order by RDB$OWNER_NAME asc, "
                "RDB$RELATION_NAME asc");
  Load(FViews, "select RDB$OWNER_NAME as OWNER, RDB$RELATION_NAME as NAME, RDB$RELATION_ID AS RELID, "
               "RDB$VIEW_SOURCE AS QRY from RDB$RELATIONS  where RDB$SYSTEM_FLAG <> 1 and RDB$VIEW_SOURCE IS NOT "
               "NULL order by RDB$OWNER_NAME asc, RDB$RELATION_NAME asc");
  Load(FColumns, "select R.RDB$RELATION_NAME as RELNAME, R.RDB$FIELD_NAME as FLDNAME, R.RDB$FIELD_POSITION as "
                 "FLDPOSITION, F.RDB$FIELD_TYPE as FLDTYPE, F.RDB$FIELD_SUB_TYPE as FLDSUBTYPE, F.RDB$DIMENSIONS as "
                 "FLDDIMENSION, F.RDB$FIELD_LENGTH as FLDLENGTH from RDB$RELATION_FIELDS R inner join RDB$FIELDS F "
                 "on R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME order by R.RDB$RELATION_NAME, R.RDB$FIELD_POSITION");
  Load(FGenerators, "select RDB$GENERATOR_NAME as GENERATER FROM RDB$GENERATORS");
  Load(FIndices, "select I.RDB$INDEX_NAME as INDNAME, I.RDB$UNIQUE_FLAG as INDUNIQUE, I.RDB$INDEX_TYPE as INDTYPE, "
                 "F.RDB$FIELD_NAME as INDFLDNAME from RDB$INDICES I inner join RDB$INDEX_SEGMENTS F on "
                 "I.RDB$INDEX_NAME = F.RDB$INDEX_NAME order by I.RDB$INDEX_ID, F.RDB$FIELD_POSITION");
  FActive = true;
}

TFieldType TDBMemoryDB::TypeOf(int code, int subType, int length, std::string &displayFormat, int &size,
                               int &memoKind) {
  displayFormat.clear();
  size = 0;
  memoKind = 0;
  switch (code) {
  case 1:
  case 14:
  case 37:
    size = length;
    return ftString;
  case 7:
    return ftInteger;
  case 8:
  case 10:
  case 27:
    displayFormat = "#,##0.00;-#,##0.00;0.00";
    return ftFloat;
  case 35:
    displayFormat = "DD-MM-YYYY HH:NN:SS";
    return ftDateTime;
  case 261:
    if (subType == 0 || subType == 2 || subType == 1) {
      memoKind = subType;
      return subType == 1 ? ftMemo : ftBlob;
    }
    return ftUnknown;
  default:
    return ftUnknown;
  }
}

TFieldType TDBMemoryDB::FieldClassForColumn(const std::string &table, const std::string &column,
                                            std::string &displayFormat, int &size) {
  const std::string t = UpperCase(table), c = UpperCase(column);
  for (FColumns->First(); !FColumns->Eof(); FColumns->Next())
    if (FColumns->FieldByName("RELNAME")->AsString() == t && FColumns->FieldByName("FLDNAME")->AsString() == c) {
      int memoKind = 0;
      return TypeOf(FColumns->FieldByName("FLDTYPE")->AsInteger(), FColumns->FieldByName("FLDSUBTYPE")->AsInteger(),
                    FColumns->FieldByName("FLDLENGTH")->AsInteger(), displayFormat, size, memoKind);
    }
  return ftUnknown;
}

void TDBMemoryDB::CreateFieldsForTable(const std::string &tableName, TQvkbmMemTable *memoryTable) {
  const std::string t = UpperCase(tableName);
  for (FColumns->First(); !FColumns->Eof(); FColumns->Next()) {
    if (FColumns->FieldByName("RELNAME")->AsString() != t)
      continue;
    const std::string column = FColumns->FieldByName("FLDNAME")->AsString();
    const int code = FColumns->FieldByName("FLDTYPE")->AsInteger();
    std::string format;
    int size = 0, memoKind = 0;
    const TFieldType type =
        TypeOf(code, FColumns->FieldByName("FLDSUBTYPE")->AsInteger(), FColumns->FieldByName("FLDLENGTH")->AsInteger(),
               format, size, memoKind);
    if (type == ftUnknown) {
      Inform(TranslateText("Veld type niet gedefinieerd ") + t + " " + column + " " + IntToStr(code));
      continue;
    }
    std::string shown;
    TField *f = TQvkbmMemTable::CreateTypedField(memoryTable, memoryTable, memoryTable->Name() + "_" + column, shown,
                                                 memoKind, size, type, column);
    if (f && !format.empty())
      f->SetDisplayFormat(format);
  }
}

TDataSet *TDBMemoryDB::GetTableImage(const std::string &tableName, bool reload, const std::string &where) {
  const std::string name = UpperCase(Trim(tableName));
  if (!FTables->Active() || !FTables->Locate("NAME", Variant(name), 0))
    return nullptr;
  if (!tl::dbtools::IsPlainIdentifier(name))
    return nullptr;
  auto cached = FImages.find(name);
  if (cached != FImages.end() && !reload) {
    if (!cached->second->Active())
      cached->second->Open();
    return cached->second.get();
  }
  auto image = std::make_unique<TQvkbmMemTable>();
  image->SetName("DBMEM_" + name);
  image->SQL()->Add("select * from " + name);
  if (!where.empty())
    image->SQL()->Add("WHERE " + where);
  CreateFieldsForTable(name, image.get());
  image->SetDatabasename(FDatabaseName);
  image->Open();
  TQvkbmMemTable *result = image.get();
  if (cached != FImages.end())
    cached->second = std::move(image);
  else
    FImages.emplace(name, std::move(image));
  FTables->Edit();
  FTables->FieldByName("DATA")->SetAsInteger(1);
  FTables->Post();
  return result;
}

void TDBMemoryDB::CloseTableImage(TDataSet *dataSet) {
  if (!dataSet || !FTables->Active())
    return;
  const std::string name = UpperCase(dataSet->Name().size() > 6 ? dataSet->Name().substr(6) : std::string());
  auto it = FImages.find(name);
  if (it == FImages.end() || it->second.get() != dataSet || !FTables->Locate("NAME", Variant(name), 0)) {
    Inform(name + TranslateText(" bevat niet gerefereerde tabel"));
    return;
  }
  it->second->Close();
  FImages.erase(it);
  FTables->Edit();
  FTables->FieldByName("DATA")->SetValue(Variant::Null());
  FTables->Post();
}

void TDBMemoryDB::FreeTableImages() {
  for (auto &[name, image] : FImages)
    image->Close();
  FImages.clear();
}

TQvkbmMemTable *TDBMemoryDB::AddViewImage(const std::string &name, const std::string &sql) {
  if (!FViews->Active())
    FViews->CreateTable();
  FViews->Append();
  FViews->FieldByName("NAME")->SetAsString(name);
  FViews->FieldByName("QRY")->SetAsString(sql);
  auto image = std::make_unique<TQvkbmMemTable>();
  image->SetName("DBMEM_" + name);
  image->SQL()->SetText(sql);
  image->SetDatabasename(FDatabaseName);
  FViews->FieldByName("DATA")->SetAsInteger(1);
  FViews->Post();
  TQvkbmMemTable *result = image.get();
  FImages["VIEW:" + UpperCase(name)] = std::move(image);
  return result;
}

void TDBMemoryDB::RemoveViewImage(const std::string &name) {
  FImages.erase("VIEW:" + UpperCase(name));
  if (FViews->Active() && FViews->Locate("NAME", Variant(name), 0))
    FViews->Delete();
}

std::string TDBMemoryDB::DecodeWithAlphabet(const std::string &text, const std::string &alphabet, int bits) {
  int position[256];
  std::fill(std::begin(position), std::end(position), 0);
  for (size_t i = 0; i < alphabet.size(); ++i)
    position[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i) + 1;
  std::string out;
  unsigned long accumulator = 0;
  int held = 0;
  for (unsigned char ch : text) {
    if (ch == '\r' || ch == '\n')
      continue;
    if (position[ch] == 0)
      break;
    accumulator = (accumulator << bits) | static_cast<unsigned long>(position[ch] - 1);
    held += bits;
    while (held >= 8) {
      held -= 8;
      out += static_cast<char>((accumulator >> held) & 0xFF);
    }
    accumulator &= (1UL << held) - 1;
  }
  return out;
}

std::string TDBMemoryDB::DecodeBase64(const std::string &text) {
  return DecodeWithAlphabet(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", 6);
}
