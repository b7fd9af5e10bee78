#include "expr/ui/ExprUiClasses.h"

#include "expr/ui/FindReplaceForm.h"
#include "expr/ui/PopupEditorForm.h"
#include "expr/ui/XMLExportImportForm.h"
#include "expr/ui/vizExpressionEditor.h"
#include "expr/ui/vizExpressionMessages.h"
#include "expr/ui/vizExpressionTree.h"
#include "platform/rtl/TypInfo.h"

std::vector<const TMetaClass *> ExprUiClasses() {
  return {TvizExpressionEditor::StaticClass(), TvizExpressionTree::StaticClass(),  TFindReplaceForm::StaticClass(),
          TPopupEditorForm::StaticClass(),     TXMLExportImportForm::StaticClass(), TAutoCompleteForm::StaticClass()};
}

namespace {
// The two controls by name, so that a window resource can place them.
[[maybe_unused]] const bool gControlsRegistered = (RegisterClass(TvizExpressionEditor::StaticClass()),
                                                   RegisterClass(TvizExpressionTree::StaticClass()), true);
} // namespace
