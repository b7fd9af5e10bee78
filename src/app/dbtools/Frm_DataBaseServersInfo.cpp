#include "app/dbtools/Frm_DataBaseServersInfo.h"

#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/HtmlCtrls.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmDataBaseServersInfo, TFrmQuorvanelOk)

std::string TFrmDataBaseServersInfo::Kind(const std::string &serverKind, const std::string &version) {
  std::string kind = UpperCase(serverKind);
  if (kind == "INTRBASE" && UpperCase(version).find("FIREBIRD") != std::string::npos)
    kind = "FIREBIRD";
  return kind;
}

std::string TFrmDataBaseServersInfo::LogoHtml(const std::string &kind) {
  const char *picture = kind == "FIREBIRD"   ? "firebird.jpg"
                        : kind == "INTRBASE" ? "interbase.jpg"
                        : kind == "MSSQL"    ? "sqlserver.gif"
                                             : nullptr;
  return picture ? Format("<P align=\"center\"><IMG src=\"%s\"></P>", {std::string(picture)}) : std::string();
}

std::string TFrmDataBaseServersInfo::Body(const std::string &kind, const std::string &version,
                                          const std::string &location, int attachments) {
  std::string shown = location;
  if (shown.size() > 30)
    shown = shown.substr(0, 30) + "<br>" + "<IND x=\"40\">" + shown.substr(30);
  std::string body = Format(TranslateText("<IND x=\"40\"><b>Database server type:</b> %s <br><br><IND x=\"40\"><b>Database "
                                          "server version:</b> %s <br><br><IND x=\"40\"><b>Database location:</b> \"%s\"<br/>"),
                            {kind, version, shown});
  if (attachments >= 0)
    body += Format(TranslateText("<br><IND x=\"40\"><b>Verbindingen met de database:</b> %d<br/>"), {attachments});
  return body;
}

void TFrmDataBaseServersInfo::FormCreate(TObject *Sender) {
  TFrmQuorvanelOk::FormCreate(Sender);
  SetCaption(TranslateText("Database servers info"));
  // The logo stands where the base dialog has its title; this window has no description line,
  // so neither of the base dialog's placeholder texts is shown.
  if (pnlTitle)
    pnlTitle->SetHTMLText("");
  if (pnlDescription)
    pnlDescription->SetVisible(false);
  htmlLogo = new THtmlLabel(this);
  htmlLogo->SetName("htmlLogo");
  htmlLogo->SetParent(pnlTitle ? static_cast<TWinControl *>(pnlTitle) : this);
  htmlLogo->SetAlign(alLeft);
  TUniQvConnection *c = FindConnection(DefaultDatabaseName);
  if (!c || !c->Connected())
    return;
  std::string version;
  int attachments = -1;
  try {
    version = "Firebird " + Trim(SelectSingleValue("select rdb$get_context('SYSTEM', 'ENGINE_VERSION') from rdb$database")
                                     .AsString());
    attachments = SelectSingleValue("select count(*) from mon$attachments").AsInteger();
  } catch (const std::exception &) {
    // An older server without the monitoring tables: the version and attachments stay unknown.
  }
  const std::string kind = Kind(c->DriverName().empty() ? "INTRBASE" : c->DriverName(), version);
  const std::string logo = LogoHtml(kind);
  if (!logo.empty())
    htmlLogo->SetHTMLText(logo);
  SetBodyText(Body(kind, version, c->ConnectString(), attachments));
}
