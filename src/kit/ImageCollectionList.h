#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

namespace lx {

class TlxImageCollection;

// Every image collection of the process, in creation order.
class TlxImageCollectionList {
 public:
  TlxImageCollectionList() = delete;

  // The first registered collection whose name equals CollectionName exactly.
  static TlxImageCollection* FindImageCollection(const QString& collectionName);
  static QStringList GetImageCollectionNames();
  // Renders the named SVG item at Size x Scale pixels, fitted with its aspect kept; leaves the
  // bitmap null when the collection or the item is missing.
  static void LoadBitmap(QImage& bitmap, const QString& collectionName, const QString& itemName,
                         QSizeF size, double scale);

  // Change links, keyed by collection name (ignoring case).
  using ChangeLink = std::function<void()>;
  static int RegisterChanges(const QString& collectionName, ChangeLink link);
  static void UnRegisterChanges(int id);
  static void Changed(const QString& collectionName);

 private:
  friend class TlxImageCollection;
  static void Register(TlxImageCollection* collection);
  static void Unregister(TlxImageCollection* collection);
};

}  // namespace lx
