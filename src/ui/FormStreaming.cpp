// The published properties, events and placement rules of the class library's controls, so that
// window resources can name them: which properties a resource may set, which events it may bind
// to a window's handlers, and how a component read inside another one is put there.

#include "ui/FormResources.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/vcl/StdCtrls.h"

TL_PUBLISHED(TFont) {
  P.Integer("Charset", &TFont::Charset, &TFont::SetCharset);
  P.Integer("Color", &TFont::Color, &TFont::SetColor).TypeName = "TColor";
  P.Integer("Height", &TFont::Height, &TFont::SetHeight);
  P.String("Name", &TFont::Name, &TFont::SetName);
  P.Integer("Size", &TFont::Size, &TFont::SetSize);
  P.Set("Style", &TFont::Style, &TFont::SetStyle, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, "TFontStyles");
}

TL_PUBLISHED(TControl) {
  P.Integer("Left", &TControl::Left, &TControl::SetLeft);
  P.Integer("Top", &TControl::Top, &TControl::SetTop);
  P.Integer("Width", &TControl::Width, &TControl::SetWidth);
  P.Integer("Height", &TControl::Height, &TControl::SetHeight);
  P.Enum("Align", &TControl::Align, &TControl::SetAlign, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"},
         "TAlign");
  P.Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, {"akLeft", "akTop", "akRight", "akBottom"}, "TAnchors");
  P.Boolean("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize);
  P.String("Caption", &TControl::Caption, &TControl::SetCaption);
  P.Integer("Color", &TControl::Color, &TControl::SetColor).TypeName = "TColor";
  P.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  P.Object<TFont>("Font", &TControl::Font);
  P.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  P.String("Hint", &TControl::Hint, &TControl::SetHint);
  P.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  P.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
  P.Boolean("Visible", &TControl::Visible, &TControl::SetVisible);
  P.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled);
  P.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor).TypeName = "TCursor";
  P.Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext);
  P.Boolean("Transparent", &TControl::IsTransparent, &TControl::SetTransparent);
  P.Object<TPopupMenu>("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  P.Object<TBasicAction>("Action", &TControl::Action, &TControl::SetAction);
  P.Event("OnClick", &TControl::OnClick);
  P.Event("OnDblClick", &TControl::OnDblClick);
  P.Event("OnResize", &TControl::OnResize);
  P.Event("OnMouseDown", &TControl::OnMouseDown, "TMouseEvent");
  P.Event("OnMouseUp", &TControl::OnMouseUp, "TMouseEvent");
  P.Event("OnMouseMove", &TControl::OnMouseMove, "TMouseMoveEvent");
}

TL_PUBLISHED(TWinControl) {
  P.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
  P.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  P.Event("OnEnter", &TWinControl::OnEnter);
  P.Event("OnExit", &TWinControl::OnExit);
  P.Event("OnKeyDown", &TWinControl::OnKeyDown, "TKeyEvent");
  P.Event("OnKeyUp", &TWinControl::OnKeyUp, "TKeyEvent");
  P.Event("OnKeyPress", &TWinControl::OnKeyPress, "TKeyPressEvent");
}

TL_PUBLISHED(TCustomForm) {
  P.Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
  P.Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
  P.Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
         {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, "TFormBorderStyle");
  P.Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
        {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, "TBorderIcons");
  P.Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle,
         {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}, "TFormStyle");
  P.Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition,
         {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
          "poMainFormCenter", "poOwnerFormCenter"},
         "TPosition");
  P.Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
         {"wsNormal", "wsMinimized", "wsMaximized"}, "TWindowState");
  P.Enum("PopupMode", &TCustomForm::PopupMode, &TCustomForm::SetPopupMode, {"pmNone", "pmAuto", "pmExplicit"},
         "TPopupMode");
  P.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview);
  P.Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled);
  P.Object<TMainMenu>("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
  // Kept by the designer; nothing here depends on them.
  P.Boolean("OldCreateOrder", [](const TCustomForm *) { return false; }, [](TCustomForm *, bool) {});
  P.Integer("PixelsPerInch", [](const TCustomForm *) { return 96; }, [](TCustomForm *, int) {});
  P.Integer("TextHeight", [](const TCustomForm *) { return 13; }, [](TCustomForm *, int) {});
  P.Event("OnCreate", &TCustomForm::OnCreate);
  P.Event("OnShow", &TCustomForm::OnShow);
  P.Event("OnHide", &TCustomForm::OnHide);
  P.Event("OnActivate", &TCustomForm::OnActivate);
  P.Event("OnDeactivate", &TCustomForm::OnDeactivate);
  P.Event("OnClose", &TCustomForm::OnClose, "TCloseEvent");
  P.Event("OnCloseQuery", &TCustomForm::OnCloseQuery, "TCloseQueryEvent");
  P.Event("OnDestroy", &TCustomForm::OnDestroy);
  P.Event("OnPaint", &TCustomForm::OnPaint);
}

TL_PUBLISHED(TCustomPanel) {
  P.Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter,
         {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, "TBevelCut");
  P.Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner,
         {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, "TBevelCut");
  P.Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth);
  P.Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth);
  P.Enum("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle,
         {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, "TBorderStyle");
  P.Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment,
         {"taLeftJustify", "taRightJustify", "taCenter"}, "TAlignment");
  P.Boolean("ShowCaption", &TCustomPanel::ShowCaption, &TCustomPanel::SetShowCaption);
}

TL_PUBLISHED(THtmlPanel) { P.String("HTMLText", &THtmlPanel::HTMLText, &THtmlPanel::SetHTMLText); }
TL_PUBLISHED(THtmlLabel) { P.String("HTMLText", &THtmlLabel::HTMLText, &THtmlLabel::SetHTMLText); }

TL_PUBLISHED(TBevel) {
  P.Enum("Shape", &TBevel::Shape, &TBevel::SetShape,
         {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}, "TBevelShape");
  P.Enum("Style", &TBevel::Style, &TBevel::SetStyle, {"bsLowered", "bsRaised"}, "TBevelStyle");
}

TL_PUBLISHED(TImage) {
  P.Boolean("Center", &TImage::Center, &TImage::SetCenter);
  P.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch);
  P.Boolean("Proportional", &TImage::Proportional, &TImage::SetProportional);
}

TL_PUBLISHED(TSplitter) { P.Integer("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize); }

TL_PUBLISHED(TCustomLabel) {
  P.Enum("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment,
         {"taLeftJustify", "taRightJustify", "taCenter"}, "TAlignment");
  P.Enum("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, {"tlTop", "tlCenter", "tlBottom"}, "TTextLayout");
  P.Boolean("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap);
  P.Boolean("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar);
  P.Object<TWinControl>("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
}

TL_PUBLISHED(TCustomEdit) {
  P.String("Text", [](const TCustomEdit *e) { return e->Text(); }, [](TCustomEdit *e, const std::string &s) { e->SetText(s); });
  P.Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
  P.Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
  P.Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle,
         {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, "TBorderStyle");
  P.Event("OnChange", &TCustomEdit::OnChange);
}

TL_PUBLISHED(TCustomMemo) {
  P.Object<TStrings>("Lines", &TCustomMemo::Lines);
  P.Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars,
         {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, "TScrollStyle");
  P.Boolean("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap);
  P.Boolean("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns);
  P.Boolean("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs);
}

TL_PUBLISHED(TButton) {
  P.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).TypeName = "TModalResult";
  P.Boolean("Default", &TButton::Default, &TButton::SetDefault);
  P.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel);
}

TL_PUBLISHED(TCustomCheckBox) {
  P.Boolean("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked);
  P.Boolean("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed);
  P.Enum("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment,
         {"taLeftJustify", "taRightJustify", "taCenter"}, "TAlignment");
}

TL_PUBLISHED(TRadioButton) { P.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked); }

TL_PUBLISHED(TCustomListControl) { P.Object<TStrings>("Items", &TCustomListControl::Items); }

TL_PUBLISHED(TTabSheet) {
  P.Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible);
  P.Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex);
}

TL_PUBLISHED(TPageControl) {
  P.Object<TTabSheet>("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
}

TL_PUBLISHED(TCustomAction) {
  P.String("Category", &TCustomAction::Category, &TCustomAction::SetCategory);
  P.String("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
  P.String("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
  P.Integer("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).TypeName = "TShortCut";
  P.Boolean("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled);
  P.Boolean("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible);
  P.Boolean("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked);
  P.Integer("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex);
  P.Event("OnExecute", &TCustomAction::OnExecute);
  P.Event("OnUpdate", &TCustomAction::OnUpdate);
}

TL_PUBLISHED(TMenuItem) {
  P.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  P.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  P.Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).TypeName = "TShortCut";
  P.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
  P.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
  P.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
  P.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
  P.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
  P.Enum("AutoHotkeys", &TMenuItem::AutoHotkeys, &TMenuItem::SetAutoHotkeys, {"maAutomatic", "maManual", "maParent"},
         "TMenuItemAutoFlag");
  P.Object<TBasicAction>("Action", &TMenuItem::Action, &TMenuItem::SetAction);
  P.Event("OnClick", &TMenuItem::OnClick);
}

TL_PUBLISHED(TMenu) {
  P.Enum("AutoHotkeys", &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys, {"maAutomatic", "maManual", "maParent"},
         "TMenuAutoFlag");
}

TL_PUBLISHED(TOpenDialog) {
  P.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  P.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  P.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex);
  P.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

TL_PUBLISHED(TCustomImageList) {
  P.Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth);
  P.Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight);
}

TL_PUBLISHED(TCustomMaskEdit) { P.String("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask); }

TL_PUBLISHED(TMonthCalendar) {
  P.Boolean("MultiSelect", &TMonthCalendar::MultiSelect, &TMonthCalendar::SetMultiSelect);
  P.Integer("MaxSelectRange", &TMonthCalendar::MaxSelectRange, &TMonthCalendar::SetMaxSelectRange);
  P.Enum("FirstDayOfWeek", &TMonthCalendar::FirstDayOfWeek, &TMonthCalendar::SetFirstDayOfWeek,
         {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday", "dowFriday", "dowSaturday", "dowSunday",
          "dowLocaleDefault"},
         "TCalDayOfWeek");
  P.Boolean("WeekNumbers", &TMonthCalendar::WeekNumbers, &TMonthCalendar::SetWeekNumbers);
  P.Event("OnChange", &TMonthCalendar::OnChange);
}

// Data-aware controls name their data source and field.
#define TL_PUBLISH_DATA_CONTROL(Class)                                                         \
  TL_PUBLISHED(Class) {                                                                       \
    P.Object<TDataSource>("DataSource", &Class::DataSource, &Class::SetDataSource);           \
    P.String("DataField", &Class::DataField, &Class::SetDataField);                           \
  }
TL_PUBLISH_DATA_CONTROL(TDBEdit)
TL_PUBLISH_DATA_CONTROL(TDBMemo)
TL_PUBLISH_DATA_CONTROL(TDBCheckBox)
TL_PUBLISH_DATA_CONTROL(TDBComboBox)
TL_PUBLISH_DATA_CONTROL(TDBText)
#undef TL_PUBLISH_DATA_CONTROL

namespace tl::ui {

namespace {

template <class T> bool Is(const TComponent *c) { return dynamic_cast<const T *>(c) != nullptr; }

void RegisterStreamingOnce() {
  for (const TMetaClass *c :
       {TPanel::StaticClass(), THtmlPanel::StaticClass(), THtmlLabel::StaticClass(), TBevel::StaticClass(),
        TShape::StaticClass(), TImage::StaticClass(), TSplitter::StaticClass(), TLabel::StaticClass(),
        TEdit::StaticClass(), TMemo::StaticClass(), TRichEdit::StaticClass(), TButton::StaticClass(),
        TBitBtn::StaticClass(), TSpeedButton::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
        TGroupBox::StaticClass(), TRadioGroup::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
        TPageControl::StaticClass(), TTabSheet::StaticClass(), TStatusBar::StaticClass(), TToolBar::StaticClass(),
        TToolButton::StaticClass(), TProgressBar::StaticClass(), TScrollBox::StaticClass(), TAction::StaticClass(),
        TActionList::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass(),
        TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TImageList::StaticClass(), TTimer::StaticClass(),
        TDBEdit::StaticClass(), TDBMemo::StaticClass(), TDBCheckBox::StaticClass(), TDBComboBox::StaticClass(),
        TDBText::StaticClass(), TMaskEdit::StaticClass(), TDateEdit::StaticClass(), TMonthCalendar::StaticClass()})
    RegisterClass(c);

  using tl::stream::RegisterIntegerConstants;
  RegisterIntegerConstants(
      "TColor", {{"clBlack", clBlack},         {"clMaroon", clMaroon},   {"clGreen", clGreen},
                 {"clOlive", clOlive},         {"clNavy", clNavy},       {"clPurple", clPurple},
                 {"clTeal", clTeal},           {"clGray", clGray},       {"clSilver", clSilver},
                 {"clRed", clRed},             {"clLime", clLime},       {"clYellow", clYellow},
                 {"clBlue", clBlue},           {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
                 {"clWhite", clWhite},         {"clCream", clCream},     {"clNone", clNone},
                 {"clDefault", clDefault},     {"clWindow", clWindow},   {"clWindowText", clWindowText},
                 {"clBtnFace", clBtnFace},     {"clBtnText", clBtnText}, {"clBtnShadow", clBtnShadow},
                 {"clHighlight", clHighlight}, {"clInfoBk", clInfoBk},   {"clGrayText", clGrayText}});
  RegisterIntegerConstants("TModalResult", {{"mrNone", mrNone},
                                            {"mrOk", mrOk},
                                            {"mrCancel", mrCancel},
                                            {"mrAbort", mrAbort},
                                            {"mrRetry", mrRetry},
                                            {"mrIgnore", mrIgnore},
                                            {"mrYes", mrYes},
                                            {"mrNo", mrNo},
                                            {"mrClose", mrClose},
                                            {"mrAll", mrAll}});
  RegisterIntegerConstants("TCursor", {{"crDefault", crDefault},
                                       {"crArrow", crArrow},
                                       {"crIBeam", crIBeam},
                                       {"crHourGlass", crHourGlass},
                                       {"crHandPoint", crHandPoint}});

  using tl::stream::RegisterParentHook;
  // Controls stand in windowed controls; a tab sheet stands in its page control.
  RegisterParentHook(TControl::StaticClass(),
                     {[](TComponent *child, TComponent *parent) {
                        auto *w = dynamic_cast<TWinControl *>(parent);
                        if (!w) return false;
                        static_cast<TControl *>(child)->SetParent(w);
                        return true;
                      },
                      [](const TComponent *child) -> TComponent * {
                        return static_cast<const TControl *>(child)->Parent();
                      }});
  RegisterParentHook(TTabSheet::StaticClass(),
                     {[](TComponent *child, TComponent *parent) {
                        auto *pc = dynamic_cast<TPageControl *>(parent);
                        if (!pc) return false;
                        static_cast<TTabSheet *>(child)->SetPageControl(pc);
                        return true;
                      },
                      [](const TComponent *child) -> TComponent * {
                        return static_cast<const TTabSheet *>(child)->PageControl();
                      }});
  // Actions stand in their action list; outside one they belong to the window alone.
  RegisterParentHook(TContainedAction::StaticClass(),
                     {[](TComponent *child, TComponent *parent) {
                        if (auto *list = dynamic_cast<TCustomActionList *>(parent)) {
                          static_cast<TContainedAction *>(child)->SetActionList(list);
                          return true;
                        }
                        return !Is<TControl>(parent);
                      },
                      [](const TComponent *child) -> TComponent * {
                        return static_cast<const TContainedAction *>(child)->ActionList();
                      }});
  // Menu items stand in their menu or in the item they open from.
  RegisterParentHook(TMenuItem::StaticClass(),
                     {[](TComponent *child, TComponent *parent) {
                        auto *item = static_cast<TMenuItem *>(child);
                        if (auto *menu = dynamic_cast<TMenu *>(parent)) {
                          menu->Items()->Add(item);
                          return true;
                        }
                        if (auto *owner = dynamic_cast<TMenuItem *>(parent)) {
                          owner->Add(item);
                          return true;
                        }
                        return false;
                      },
                      [](const TComponent *child) -> TComponent * {
                        const auto *item = static_cast<const TMenuItem *>(child);
                        TMenuItem *p = item->Parent();
                        if (!p) return nullptr;
                        TMenu *menu = item->GetParentMenu();
                        if (menu && menu->Items() == p) return menu;
                        return p;
                      }});
}

} // namespace

void EnsureFormStreaming() {
  static const bool done = (RegisterStreamingOnce(), true);
  (void)done;
}

} // namespace tl::ui
