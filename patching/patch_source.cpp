#include "patch_source.h"

#include <QDir>
#include <QRegularExpression>

#include "collection_files.h"

namespace {

// An address as it may be shown: without its user name and password (http://user:secret@host/).
QString withoutUserInfo(const QString& address) {
  static const QRegularExpression userInfo("^([A-Za-z][A-Za-z0-9+.-]*://)[^/?#]*@");
  return QString(address).replace(userInfo, "\\1");
}

}  // namespace

QString defaultPatchSource() {
  return QString("https://raw.githubusercontent.com/Doom-Utils/iwad-patches/%1/").arg(kCollectionCommit);
}

QString PatchSource::address(const CollectionFile& file) const {
  const QString path = base + file.path;
  return base.contains("://") ? path : QDir::toNativeSeparators(path);
}

QString PatchSource::shownAddress(const CollectionFile& file) const { return withoutUserInfo(address(file)); }

QString PatchSource::shown() const { return named ? withoutUserInfo(base) : "the public patch collection on GitHub"; }

PatchSource patchSource(const QProcessEnvironment& environment) {
  const QString named = environment.value("WADWRIGHT_PATCH_SOURCE");
  if (named.isEmpty()) return {defaultPatchSource()};
  PatchSource source{named, true};
  // A scheme is a letter and then letters, digits, + - . before "://"; "C:\patches" has none.
  static const QRegularExpression scheme("^([A-Za-z][A-Za-z0-9+.-]*)://");
  const QRegularExpressionMatch match = scheme.match(named);
  if (match.hasMatch()) {
    const QString name = match.captured(1).toLower();
    if (name != "https" && name != "http")
      source.problem = "WADWRIGHT_PATCH_SOURCE names '" + withoutUserInfo(named) + "', which I cannot fetch from: name an https:// or "
                       "http:// address or a folder.";
  } else {
    source.base = QDir::current().absoluteFilePath(QDir::fromNativeSeparators(named));
  }
  if (!source.base.endsWith('/')) source.base += '/';
  return source;
}
