// The renderer's compiling: a template page made ready to run, its bands with
// their data sets, conditions, links and pictures.

#include "reporting/engine/renderer_p.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace report {

namespace {

// Pictures are kept at no more than this resolution for the size they print at.
constexpr double kPictureDpi = 300.0;

QImage fitForPrint(const QImage &img, const QSizeF &mm) {
  if (img.isNull() || mm.isEmpty())
    return img;
  // The division is cut to whole pixels and gives 0 for a tiny field, hence the floor of 1.
  const QSize max(std::max(1, int(mm.width() / 25.4 * kPictureDpi)),
                  std::max(1, int(mm.height() / 25.4 * kPictureDpi)));
  if (img.width() <= max.width() && img.height() <= max.height())
    return img;
  return img.scaled(max, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// Sorts the bands, in sheet order, into page-level bands and the master blocks that runBlock works
// through. Headers and group headers wait in pendingHeader and pendingGroups until a data band
// takes them. The compiled bands point into the sheet, so it must outlive the run.
void Renderer::Impl::compile(const PageSpec &sheet) {
  m_spec = &sheet;
  m_bands.clear();
  m_blocks.clear();
  m_title = m_summary = m_pageHeader = m_pageFooter = m_columnHeader = m_columnFooter = nullptr;
  CBand *pendingHeader = nullptr;
  QList<CBand *> pendingGroups;
  MasterBlock *master = nullptr;
  DetailBlock *lastDetail = nullptr;
  bool groupFooterSinceDetail = false;
  for (const Band &b : sheet.bands) {
    // Blocks and page bands hold raw CBand pointers. Each CBand is allocated on its own, so they
    // stay valid while m_bands grows.
    m_bands.push_back(compileBand(b));
    CBand *cb = m_bands.back().get();
    switch (b.type) {
    case BandType::ReportTitle:
      // The first band of a page-level type wins; a later one of the same type does not replace
      // it.
      m_title = m_title ? m_title : cb;
      break;
    case BandType::ReportSummary:
      m_summary = m_summary ? m_summary : cb;
      break;
    case BandType::PageHeader:
      m_pageHeader = m_pageHeader ? m_pageHeader : cb;
      break;
    case BandType::PageFooter:
      m_pageFooter = m_pageFooter ? m_pageFooter : cb;
      break;
    case BandType::ColumnHeader:
      m_columnHeader = m_columnHeader ? m_columnHeader : cb;
      break;
    case BandType::ColumnFooter:
      m_columnFooter = m_columnFooter ? m_columnFooter : cb;
      break;
    case BandType::Header:
      pendingHeader = cb;
      break;
    case BandType::GroupHeader:
      pendingGroups.append(cb);
      break;
    case BandType::MasterData:
    case BandType::DetailData:
      // A detail band joins the latest master; with no master before it, it starts a block of its
      // own.
      if (b.type == BandType::DetailData && master) {
        master->details.append(DetailBlock{pendingHeader, cb, nullptr});
        // Taken again after each append, since growing the list can move its elements.
        lastDetail = &master->details.last();
        groupFooterSinceDetail = false;
      } else {
        MasterBlock block;
        block.header = pendingHeader;
        block.data = cb;
        // Groups keep the order of their headers, outermost first; runGroups uses the index as its
        // level.
        for (CBand *g : pendingGroups)
          block.groups.append(GroupLevel{g, nullptr});
        pendingGroups.clear();
        m_blocks.append(block);
        master = &m_blocks.last();
        lastDetail = nullptr;
      }
      pendingHeader = nullptr;
      break;
    case BandType::GroupFooter:
      groupFooterSinceDetail = true;
      if (master) {
        // The first footer closes the innermost group without one.
        for (int i = int(master->groups.size()) - 1; i >= 0; --i)
          if (!master->groups[i].footer) {
            // With groups A and B, in that order, the first footer goes to B and the second to A.
            master->groups[i].footer = cb;
            break;
          }
      }
      break;
    case BandType::Footer:
      // A footer belongs to the last detail unless that has one already or a group footer came in
      // between; then the master takes it. After Detail, Footer, Footer the first closes the
      // detail and the second the master.
      if (lastDetail && !lastDetail->footer && !groupFooterSinceDetail)
        lastDetail->footer = cb;
      else if (master && !master->footer)
        master->footer = cb;
      break;
    }
  }
  for (MasterBlock &block : m_blocks)
    for (DetailBlock &d : block.details)
      if (d.data->b->linkFields.size() && block.data->source && d.data->source)
        compileLinks(*d.data);
}

// Turns text such as "OrderId=Id" into the detail's column index and the master's field name,
// which detailRowsOf compares. Pairs are parted by semicolons; one without exactly one equals
// sign, or naming a column the detail does not have, is skipped.
void Renderer::Impl::compileLinks(CBand &detail) {
  const QStringList pairs = detail.b->linkFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString &pair : pairs) {
    const QStringList lr = pair.split(QLatin1Char('='));
    if (lr.size() != 2)
      continue;
    const int col = detail.source->fieldIndex(lr.at(0).trimmed());
    if (col >= 0)
      detail.links.append({col, lr.at(1).trimmed()});
  }
}

std::unique_ptr<Renderer::Impl::CBand> Renderer::Impl::compileBand(const Band &b) {
  auto cb = std::make_unique<CBand>();
  cb->b = &b;
  if (isDataBand(b.type) && !b.dataSet.isEmpty())
    cb->source = source(b.dataSet);
  // Blank texts leave the pointers null, which groupValue and passesFilter take as no condition
  // and no filter.
  if (!b.condition.trimmed().isEmpty())
    cb->condition = std::make_unique<Expression>(b.condition);
  if (!b.filter.trimmed().isEmpty())
    cb->filter = std::make_unique<Expression>(b.filter);
  for (const ReportObject &o : b.objects) {
    CObject co;
    co.o = &o;
    ItemStyle st;
    st.font = o.font;
    st.color = o.color;
    st.fill = o.fill;
    st.frame = o.frame;
    st.hAlign = o.hAlign;
    st.vAlign = o.vAlign;
    st.wordWrap = o.wordWrap;
    if (o.kind == ObjectKind::Line) // a line is drawn with its frame pen
      st.frame.color = o.frame.color;
    co.style = m_out.addStyle(st);
    switch (o.kind) {
    case ObjectKind::Text:
    case ObjectKind::RichText:
      co.text = TextTemplate(o.text, o.allowExpressions);
      // The text depends on the page it lands on, so printBand renders such a band again after a
      // page break. TOTALPAGES# does not match, because an S stands before its #.
      if (o.text.contains(QLatin1String("PAGE#"), Qt::CaseInsensitive))
        cb->usesPage = true;
      break;
    case ObjectKind::CheckBox:
      co.expr = std::make_shared<Expression>(o.text);
      break;
    case ObjectKind::Picture:
      compilePicture(co);
      break;
    default:
      break;
    }
    cb->objects.append(co);
  }
  return cb;
}

// Picks the picture's origin in a fixed order: an image given by the program under the object's
// name, an expression evaluated later, a file, then the data embedded in the template. A file that
// cannot be loaded falls through to the embedded data.
void Renderer::Impl::compilePicture(CObject &co) {
  const ReportObject &o = *co.o;
  const auto named = m_pictures.constFind(o.name.toUpper());
  if (!o.name.isEmpty() && named != m_pictures.constEnd()) {
    co.image = fitForPrint(named.value(), o.rect.size());
    // Set even for a null image, so the program's entry still takes the place of the template's
    // own picture.
    co.hasImage = true;
    return;
  }
  if (!o.text.trimmed().isEmpty()) {
    co.expr = std::make_shared<Expression>(o.text);
    return;
  }
  if (!o.fileName.isEmpty()) {
    co.image = loadPictureFile(o.fileName, o.rect.size());
    co.hasImage = !co.image.isNull();
    if (co.hasImage)
      return;
  }
  if (!o.imageData.isEmpty()) {
    co.image = fitForPrint(QImage::fromData(o.imageData), o.rect.size());
    co.hasImage = !co.image.isNull();
  }
}

QImage Renderer::Impl::loadPictureFile(const QString &file, const QSizeF &size) {
  QString path = file;
  // A relative path that exists from the working directory is used as it stands; the template's
  // folder comes second.
  if (QFileInfo(path).isRelative() && !m_in.templateFolder.isEmpty() && !QFileInfo::exists(path))
    path = QDir(m_in.templateFolder).filePath(file);
  const QString key = QStringLiteral("file:") + path;
  const auto it = m_imageCache.constFind(key);
  if (it != m_imageCache.constEnd())
    return it.value();
  const QImage img = fitForPrint(QImage(path), size);
  // Failed loads are kept too, as null images, so a missing file is not tried again for every row.
  m_imageCache.insert(key, img);
  return img;
}

// Accepts an image, encoded bytes or a file name, and gives a null image for other types. Bytes
// share m_imageCache with files; the key prefixes keep the two apart.
QImage Renderer::Impl::pictureFromValue(const QVariant &v, const QSizeF &size) {
  if (v.metaType().id() == QMetaType::QImage)
    return fitForPrint(v.value<QImage>(), size);
  if (v.metaType().id() == QMetaType::QByteArray) {
    const QByteArray data = v.toByteArray();
    if (data.isEmpty())
      return {};
    const QString key = QStringLiteral("blob:%1:%2").arg(qHash(data)).arg(data.size());
    const auto it = m_imageCache.constFind(key);
    if (it != m_imageCache.constEnd())
      return it.value();
    const QImage img = fitForPrint(QImage::fromData(data), size);
    m_imageCache.insert(key, img);
    return img;
  }
  if (v.metaType().id() == QMetaType::QString && !v.toString().isEmpty())
    return loadPictureFile(v.toString(), size);
  return {};
}

} // namespace report
