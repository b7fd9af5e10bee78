#pragma once
// Printable documents: a window laid out as a page (header, main and footer area) holding a
// grid of lines, free rich-text blocks and pictures. A document is shown in the document
// preview, edited there, saved into a blob of its workflow row and printed page by page by
// painting itself onto the printer.
//
//   TQvDocument      owns the memory data sets, text blocks and pictures; saves and loads them
//                    as one blob (SaveToField / CreateFromField)
//   TIfProjectDoc    the page: areas, size and orientation, zoom, page areas of printer and
//                    screen, editing actions, printing, the workflow row
//   TIfBasicDoc      a page whose main area is a grid of lines cut into pages
//   TQvrepmemo       a page with one memo filling the main area
//
// The blob, little-endian: int32 number of data sets, each a tagged name (byte 6 and a 1-byte
// length, or byte 12 and a 4-byte length for names of 256 characters or more) followed by an
// int32 length and the data set in the memory table's own stream format (length 0: the set was
// closed); int32 number of text blocks, each int32 tag 0, left, top, width, height and the
// block as RTF (read to the end of its outer group); int32 number of pictures, each int32 tag 1,
// left, top, width, height and the picture as a BMP stream.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/kbmMemTable.h"
#include "ui/Frm_Quorvanel.h"

class TField;
class TDataSource;
class TRichEdit;
class TImage;
class TLabel;
class TMemo;
class TPopupMenu;
class TMenuItem;
class TScaledPanel;
class TdxDBGrid;
class TSaveDialog;
class TOpenDialog;
class TStream;
class TCanvas;
class TUniQvQuery;

// The memory data set of document lines.
class TQvDxMemData : public TkbmMemTable {
  TL_CLASS(TQvDxMemData, TkbmMemTable)
public:
  explicit TQvDxMemData(TComponent *AOwner = nullptr) : TkbmMemTable(AOwner) {}
  // Appends at most Count records of Source from its current record on (Source moves on);
  // a copy without structure takes the source's first.
  void CopyRecords(TDataSet *Source, int Count);
  // Field kinds: 1 string, 3 and 14 integer, 5 Boolean, 6 float, 11 date-time, 15 blob,
  // 16 memo; any other kind gives no field.
  TField *AddField(const std::string &Name, int Kind, int Size);
};

// Operations a descendant must supply before they are called raise EAbstractError.
[[noreturn]] void AbstractError();

class TQvDocument : public TFrmQuorvanel {
  TL_CLASS(TQvDocument, TFrmQuorvanel)
public:
  explicit TQvDocument(TComponent *AOwner);
  // Keeps the three values and nothing else.
  TQvDocument(TComponent *AOwner, int Value1, int Value2, int Value3);
  ~TQvDocument() override;

  int Value1 = 0, Value2 = 0;
  bool Modified = false;
  std::unique_ptr<std::vector<TImage *>> Images;
  std::unique_ptr<std::vector<TRichEdit *>> Texts;
  int DisplayMode = 0;
  // The memory data sets (owned by the document).
  std::vector<TQvDxMemData *> DataSets;
  int Value3 = 0;

  virtual void BindImages() { AbstractError(); }
  virtual void LoadDocument() { AbstractError(); }
  virtual void SaveDocument() {}
  // Data sets from a stream (the data-set section only).
  virtual void CreateFromStream(TStream &Stream);
  // The whole document from the blob of a field; also reloads an existing document.
  virtual void CreateFromField(TField *Field);
  virtual void SaveToStream(TStream &Stream);
  virtual void NextPage() { AbstractError(); }
  virtual void PreviousPage() { AbstractError(); }
  virtual void ZoomIn() { AbstractError(); }
  virtual void ZoomOut() { AbstractError(); }
  void EnsureTexts();
  void EnsureImages();
  virtual void SetLinesSource(TDataSource *DataSource) { AbstractError(); }
  virtual void ExportHtml(const std::string &FileName) { AbstractError(); }
  virtual void ExportExcel(const std::string &FileName) { AbstractError(); }
  virtual void ExportGridHtml(const std::string &FileName) { AbstractError(); }

  void SaveToField(TField *Field);
  // The whole blob as bytes (what SaveToField writes).
  std::string SaveToBytes();
  void LoadFromBytes(const std::string &Bytes);

protected:
  // A data set read from a blob whose name matches a published field of the class is bound
  // to it (Regels).
  virtual void BindDataSet(TQvDxMemData *DataSet) {}
  void Notification(TComponent *component, TOperation operation) override;
  void WriteDataSets(TStream &Stream);
  void ReadDataSets(TStream &Stream);
  void ClearContent();
};

class TIfProjectDoc;
using TDocumentEvent = std::function<void(TIfProjectDoc *Document)>;

// One device's page: points (physical size and offset in device pixels) and the same in cm.
struct TPageAreaPoints {
  int Width = 0, Height = 0, X = 0, Y = 0;
};
struct TPageAreaInchMetric {
  double Width = 0, Height = 0, X = 0, Y = 0;
};
class TPageArea {
public:
  explicit TPageArea(TIfProjectDoc *Document, bool Printer) : FDocument(Document), FPrinter(Printer) {}
  TPageAreaPoints Points;
  TPageAreaInchMetric Metric;
  void Measure();
  // The margin point in document units.
  void SetMargins(double Top, double Left);

private:
  TIfProjectDoc *FDocument;
  bool FPrinter;
};

class TIfProjectDoc : public TQvDocument {
  TL_CLASS(TIfProjectDoc, TQvDocument)
public:
  explicit TIfProjectDoc(TComponent *AOwner);
  TIfProjectDoc(TComponent *AOwner, int Unused);
  ~TIfProjectDoc() override;

  TScaledPanel *PnlHeader = nullptr, *PnlMain = nullptr, *PnlFooter = nullptr;
  TLabel *DocTitle = nullptr;
  TPopupMenu *PopupDocument = nullptr, *ImageTextPopUp = nullptr;
  TMenuItem *Objectinvoegen1 = nullptr, *Tekstinvoegen1 = nullptr, *Plakken1 = nullptr;
  TMenuItem *Move1 = nullptr, *Delete1 = nullptr, *Resize1 = nullptr;
  TOpenDialog *OpenPictureDialog1 = nullptr;
  TUniQvQuery *QryNawgegevens = nullptr, *QryLand = nullptr;

  bool Printing = false;
  int CurrentPage = 0;
  int DocumentKind = 0, DocumentNumber = 0;
  std::string DocumentName, DocumentName2;
  int LineDataState = -1;
  TDocumentEvent OnBeforePrint, OnAfterPrint, OnPageChange, OnPagePrinted;
  int ZoomPercentage = 1;
  double ZoomFactor = 1.0;
  bool ScaledPainting = true;
  TDataSet *WorkflowRow = nullptr;
  TControl *ActiveTextBlock = nullptr;
  bool Flag1 = false, Flag2 = false;
  int CopyNumber = 0;
  std::unique_ptr<TPageArea> PrinterArea, ScreenArea;
  TQvDxMemData *Regels = nullptr;

  void BindImages() override;
  void LoadDocument() override;
  void SaveDocument() override;
  void SaveToStream(TStream &Stream) override;
  void NextPage() override;
  void PreviousPage() override;
  virtual void SetScaledPainting(bool Value);
  int GetOrientation() const { return FOrientation; }
  int GetPageCount() const { return FPageCount; }
  void SetPageCount(int Value) { FPageCount = Value; }
  virtual int ContentHeight() { return 0; }
  virtual bool IsEmpty();
  virtual void SetOrientation(int Value);
  virtual void BindLines() { AbstractError(); }
  virtual void Scale(double HeightFactor, double Factor);
  virtual void SetDocumentInfo(int Kind, int Number, const std::string &Name);
  virtual void DocumentInfoChanged() { AbstractError(); }
  virtual void ScaleMainArea();
  virtual void GoToPage(int Index) { AbstractError(); }
  virtual void PrintDocument();
  virtual void PreparePrinting();
  virtual void CopySettingsFrom(TIfProjectDoc *Document) {}
  void PrintRecord(bool Print) override;

  // Paints the three areas and their content at (X, Y) on a canvas, in document units.
  void PaintDocument(TCanvas *Canvas, int X, int Y);

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void Objectinvoegen1Click(TObject *Sender);
  void Tekstinvoegen1Click(TObject *Sender);
  void Plakken1Click(TObject *Sender);
  void PnlMainDragOver(TObject *Sender, TObject *Source, int X, int Y, TDragState State, bool &Accept);
  void PnlMainDragDrop(TObject *Sender, TObject *Source, int X, int Y);
  void Move1Click(TObject *Sender);
  void Delete1Click(TObject *Sender);
  void PnlMainMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // The document's size in document units (850 x 1220 portrait).
  int DocWidth() const { return FDocWidth; }
  int DocHeight() const { return FDocHeight; }

protected:
  void CreateComponents() override;
  void BindDataSet(TQvDxMemData *DataSet) override;
  void GiveImageBehaviour(TImage *Image);
  void GiveTextBehaviour(TRichEdit *Text);
  void RescaleAreas(double Factor);
  // The control a popup of the text and picture blocks was opened on.
  TControl *PopupTarget() const;
  int FOrientation = 0;
  int FPageCount = 0;
  int FDocWidth = 850, FDocHeight = 1220;
};

class TIfBasicDoc : public TIfProjectDoc {
  TL_CLASS(TIfBasicDoc, TIfProjectDoc)
public:
  explicit TIfBasicDoc(TComponent *AOwner);
  ~TIfBasicDoc() override;

  TdxDBGrid *DBXData = nullptr;
  TDataSource *DSDBX = nullptr;
  TSaveDialog *SaveDialog = nullptr;
  TMenuItem *Exportexcel1 = nullptr, *Maildocumentexcel1 = nullptr;

  // The grid's measures: row height and header height.
  int RowHeight = 22, HeaderHeight = 22;
  int GridHeight = 0;
  // The first record of the line set the shown page starts with.
  int FirstVisibleRecord = 0;

  TQvDxMemData *LineCopy = nullptr;
  TDataSet *LineSource = nullptr;
  int RowsPerPage = 0;
  int RowsOnLastPage = -1;
  int InsertCorrection = 0;
  TDocumentEvent OnLinesOpened;
  std::string LastExportFile;

  void ZoomIn() override;
  void ZoomOut() override;
  void SetLinesSource(TDataSource *DataSource) override;
  void ExportHtml(const std::string &FileName) override;
  void ExportExcel(const std::string &FileName) override;
  void ExportGridHtml(const std::string &FileName) override;
  void NextPage() override;
  void PreviousPage() override;
  int ContentHeight() override;
  void SetOrientation(int Value) override;
  void BindLines() override;
  void Scale(double HeightFactor, double Factor) override {}
  void SetDocumentInfo(int Kind, int Number, const std::string &Name) override;
  void DocumentInfoChanged() override {}
  void GoToPage(int Index) override;
  void PrintRecord(bool Print) override;
  virtual void CreateLineCopy(TDataSet *DataSet);
  virtual int CalcPageCount();
  virtual void FitGridToPage();
  virtual void FitGridToLastPage();
  virtual void FillLineCopy();
  void OpenData() override;  // opens the lines
  void CloseData() override; // closes them
  // The data set the grid's lines come from: the line source, else Regels.
  TDataSet *LinesDataSet() const;

  void Exportexcel1Click(TObject *Sender);
  void Maildocumentexcel1Click(TObject *Sender);

protected:
  void CreateComponents() override;
  void Notification(TComponent *component, TOperation operation) override;
  void AskExport(bool OpenAfterwards);

private:
  // The line set whose after-insert event is ours while the lines are open, and the handler
  // it had before; given back when the lines close or the document goes.
  void ReleaseLines();
  TDataSet *FHookedLines = nullptr;
  std::function<void(TDataSet *)> FPreviousAfterInsert;
};

class TQvrepmemo : public TIfProjectDoc {
  TL_CLASS(TQvrepmemo, TIfProjectDoc)
public:
  explicit TQvrepmemo(TComponent *AOwner) : TIfProjectDoc(AOwner) {}
  TMemo *memprint = nullptr;
  void ZoomIn() override {}
  void ZoomOut() override {}
  void SetLinesSource(TDataSource *) override {}
  void ExportHtml(const std::string &) override {}
  void ExportExcel(const std::string &) override {}
  void ExportGridHtml(const std::string &) override {}
  void BindLines() override {}
  void DocumentInfoChanged() override {}
  void GoToPage(int Index) override;

protected:
  void CreateComponents() override;
};
