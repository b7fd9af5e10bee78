// Blob fields and parameters with streams and files.

#include "platform/db/DB.h"
#include "platform/rtl/Streams.h"

namespace {

// Writes its bytes into the field when it goes away, as the platform's blob stream does on Free.
class BlobWriteStream : public TMemoryStream {
public:
  explicit BlobWriteStream(TField *field) : FField(field) {}
  ~BlobWriteStream() override {
    try {
      SetPosition(0);
      FField->SetValue(Variant(ReadRest()));
    } catch (...) {
      // A destructor cannot report; the caller's own write of the field would have raised.
    }
  }

private:
  TField *FField;
};

std::string ReadWholeStream(TStream &stream) {
  stream.SetPosition(0);
  return stream.ReadRest();
}

} // namespace

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField *field, TBlobStreamMode mode) {
  if (!field) DatabaseError("No field given");
  if (mode == bmRead) {
    auto s = std::make_unique<TStringStream>(field->IsNull() ? std::string() : field->AsString());
    s->SetPosition(0);
    return s;
  }
  if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
  auto s = std::make_unique<BlobWriteStream>(field);
  if (mode == bmReadWrite) {
    std::string cur = field->IsNull() ? std::string() : field->AsString();
    s->WriteString(cur);
    s->SetPosition(0);
  }
  return s;
}

void TBlobField::LoadFromStream(TStream &stream) { SetValue(Variant(ReadWholeStream(stream))); }

void TBlobField::SaveToStream(TStream &stream) const {
  std::string bytes = IsNull() ? std::string() : AsString();
  stream.WriteString(bytes);
}

void TBlobField::LoadFromFile(const std::string &fileName) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs);
}

void TBlobField::SaveToFile(const std::string &fileName) const {
  TFileStream fs(fileName, fmCreate);
  SaveToStream(fs);
}

void TParam::LoadFromStream(TStream &stream, TFieldType blobType) {
  SetDataType(blobType);
  FValue = Variant(ReadWholeStream(stream));
  FBound = true;
}

void TParam::LoadFromFile(const std::string &fileName, TFieldType blobType) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs, blobType);
}
