/*
 * Keeps two process-wide tables: the living collections and the callbacks that wait for changes to
 * a collection name. Collections enter and leave through Register and Unregister, and both of
 * these, like every added image, end in Changed, which runs the callbacks linked to that name.
 * Nothing here takes a lock, so all calls belong on one thread.
 */
#include "kit/ImageCollectionList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "kit/ImageCollection.h"

namespace lx {

namespace {

// Built on first use, so a collection created during static initialisation already finds the list
// constructed.
std::vector<TlxImageCollection*>& Collections() {
  static std::vector<TlxImageCollection*> list;
  return list;
}

struct Link {
  QString name;
  TlxImageCollectionList::ChangeLink link;
};
std::map<int, Link>& Links() {
  static std::map<int, Link> links;
  return links;
}
int g_nextLink = 1;

}  // namespace

void TlxImageCollectionList::Register(TlxImageCollection* collection) {
  Collections().push_back(collection);
  Changed(collection->Name());
}

void TlxImageCollectionList::Unregister(TlxImageCollection* collection) {
  auto& list = Collections();
  // Removed before Changed runs, so a callback that looks the name up no longer gets the
  // collection that is being destroyed.
  list.erase(std::remove(list.begin(), list.end(), collection), list.end());
  Changed(collection->Name());
}

TlxImageCollection* TlxImageCollectionList::FindImageCollection(const QString& collectionName) {
  for (TlxImageCollection* c : Collections()) {
    if (c->Name() == collectionName) return c;
  }
  return nullptr;
}

QStringList TlxImageCollectionList::GetImageCollectionNames() {
  QStringList names;
  for (TlxImageCollection* c : Collections()) names << c->Name();
  return names;
}

void TlxImageCollectionList::LoadBitmap(QImage& bitmap, const QString& collectionName,
                                        const QString& itemName, QSizeF size, double scale) {
  // Cleared first, so that the early return below cannot leave an older picture in the caller's
  // image.
  bitmap = QImage();
  TlxImageCollection* c = FindImageCollection(collectionName);
  const TlxSVGImage* svg = c != nullptr ? c->GetSVG(itemName) : nullptr;
  if (svg == nullptr) return;
  // Halves round away from zero: 18 x 18 at scale 1.25 is 22.5 and renders 23 x 23 pixels.
  svg->RenderToBitmap(bitmap, int(std::lround(size.width() * scale)),
                      int(std::lround(size.height() * scale)), true);
}

int TlxImageCollectionList::RegisterChanges(const QString& collectionName, ChangeLink link) {
  const int id = g_nextLink++;
  Links()[id] = {collectionName, std::move(link)};
  return id;
}

void TlxImageCollectionList::UnRegisterChanges(int id) {
  Links().erase(id);
}

// The callbacks are copied before the first one runs, so they may register or unregister links
// without disturbing the loop over the map. A link removed by an earlier callback of the same
// round still runs once.
void TlxImageCollectionList::Changed(const QString& collectionName) {
  std::vector<ChangeLink> due;
  for (const auto& [id, l] : Links()) {
    if (l.name.compare(collectionName, Qt::CaseInsensitive) == 0) due.push_back(l.link);
  }
  for (const auto& link : due) link();
}

}  // namespace lx
