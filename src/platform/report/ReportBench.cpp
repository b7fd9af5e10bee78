#include "platform/report/ReportBench.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tl::report {

int WritePlainPdf(const std::string &fileName, const std::vector<TBenchRow> &rows) {
  constexpr int dpi = 600;
  constexpr double k = dpi / 25.4;
  QPdfWriter w(QString::fromStdString(fileName));
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  w.setResolution(dpi);
  QPainter p(&w);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(10);
  p.setFont(f);
  const double top = 10, bottom = 297 - 10 - 8, line = 6;
  double y = 0;
  int page = 0;
  auto text = [&](double x, double w, const QString &s, int align = Qt::AlignLeft) {
    p.drawText(QRectF(x * k, y * k, w * k, 5 * k), align | Qt::AlignTop, s);
  };
  auto newPage = [&] {
    if (page > 0) {
      y = bottom;
      text(10, 190, QStringLiteral("Pagina %1").arg(page), Qt::AlignRight);
      w.newPage();
    }
    ++page;
    y = top;
    text(10, 120, QStringLiteral("Omzet per regio"));
    y += 12;
  };
  auto need = [&](double h) {
    if (y + h > bottom) newPage();
  };
  newPage();
  double groupSum = 0, total = 0;
  int groupCount = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TBenchRow &r = rows[i];
    if (i == 0 || rows[i - 1].Group != r.Group) {
      need(8);
      text(10, 100, QStringLiteral("Regio ") + QString::fromStdString(r.Group));
      y += 8;
      groupSum = 0;
      groupCount = 0;
    }
    need(line);
    text(15, 80, QString::fromStdString(r.Name));
    text(110, 40, QString::number(r.Amount, 'f', 2), Qt::AlignRight);
    y += line;
    groupSum += r.Amount;
    total += r.Amount;
    ++groupCount;
    if (i + 1 == rows.size() || rows[i + 1].Group != r.Group) {
      need(8);
      text(10, 100, QStringLiteral("Totaal %1 (%2 regels)").arg(QString::fromStdString(r.Group)).arg(groupCount));
      text(110, 40, QString::number(groupSum, 'f', 2), Qt::AlignRight);
      y += 8;
    }
  }
  need(10);
  text(10, 100, QStringLiteral("Eindtotaal"));
  text(110, 40, QString::number(total, 'f', 2), Qt::AlignRight);
  y = bottom;
  text(10, 190, QStringLiteral("Pagina %1").arg(page), Qt::AlignRight);
  p.end();
  return page;
}

} // namespace tl::report
