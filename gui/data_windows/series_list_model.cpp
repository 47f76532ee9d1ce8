/*
 * Presents the filtered series list to a Qt table view and packs dragged rows for other windows.
 * The model holds references to the directory and the row list, so both must outlive it, and their
 * owner has to announce changes through RowsChanged or Relist. Cell text comes from RowFields,
 * whose order the column titles and widths follow.
 */
#include "gui/data_windows/series_list_model.h"

#include <QHeaderView>
#include <QMimeData>
#include <QTableView>
#include <iterator>
#include <set>

#include "gui/data_windows/series_list.h"

namespace zota {

void LayOutSeriesList(QTableView* view) {
  // So many copies of a sample character a column.
  struct TabStop { int count; char sample; };
  static constexpr TabStop kStops[] = {{16, 'O'}, {6, '0'}, {1, 'W'}, {23, '0'}};
  constexpr int kInset = 8;  // the cell's text margins
  const QFontMetrics metrics = view->fontMetrics();
  // Sets the first four widths only; the fifth column stretches. The view needs its model
  // beforehand, as a header ignores widths for columns it does not have.
  for (int c = 0; c < int(std::size(kStops)); ++c)
    view->setColumnWidth(c, metrics.horizontalAdvance(QString(kStops[c].count, QChar(kStops[c].sample))) + kInset);
  view->horizontalHeader()->setStretchLastSection(true);
  view->setWordWrap(false);
  view->verticalHeader()->setDefaultSectionSize(metrics.height() + kInset);
}

int SeriesListModel::rowCount(const QModelIndex& parent) const {
  // Table cells have no children, so any valid parent reports none.
  return parent.isValid() ? 0 : int(rows_.size());
}

int SeriesListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant SeriesListModel::data(const QModelIndex& index, int role) const {
  // The row list belongs to someone else and may have shrunk before the view was reset, so the row
  // is checked against its present size.
  if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 1 ? Qt::AlignRight : Qt::AlignLeft));
  if (role != Qt::DisplayRole) return {};
  const DATALISTELEMENT& e = directory_.entries[size_t(rows_[size_t(index.row())])];
  return QString::fromStdString(RowFields(e)[size_t(index.column())]);
}

QVariant SeriesListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kTitles[] = {"Name", "Obs", "F", "Dates", "Comments"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
  return QString::fromLatin1(kTitles[section]);
}

Qt::ItemFlags SeriesListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                         : Qt::ItemFlags();
}

QStringList SeriesListModel::mimeTypes() const {
  return {QString::fromLatin1(kSeriesMimeType), QStringLiteral("text/plain")};
}

QMimeData* SeriesListModel::mimeData(const QModelIndexList& indexes) const {
  // The view passes one index per selected cell, so the set reduces a row's five cells to one and
  // puts rows in list order: selecting row 4, then row 2, copies 2 before 4.
  std::set<int> rows;
  for (const QModelIndex& i : indexes)
    if (i.isValid()) rows.insert(i.row());
  std::vector<long> entries;
  // Turns view rows into directory indexes, which the copy functions expect.
  for (int r : rows) entries.push_back(rows_[size_t(r)]);
  // The caller takes ownership of the returned object, as Qt's drag handling expects.
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kSeriesMimeType), QByteArray::fromStdString(CopyNames(directory_, entries)));
  mime->setText(QString::fromStdString(CopyRows(directory_, entries)));
  return mime;
}

}  // namespace zota
