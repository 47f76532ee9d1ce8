// The local web server of the tests that fetch (tests/online/fixture_server.py), over TLS
// with a certificate it makes at start; the tests trust it through the CA file preference.
#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include "tests/test_paths.h"

namespace zota::testing {

class FeedServer {
 public:
  // routes: lines "<path> <reply> [<file>]"; files: name and contents pairs.
  FeedServer(const std::string& routes, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, text] : files) Write(name, text);
    Write("routes.txt", routes);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QString::fromStdString(zota::TestSourceDir() + "/tests/online/fixture_server.py"), "--routes", Path("routes.txt"),
                    "--port-file", Path("port"), "--log", Path("log"), "--tls", "--lifetime", "120"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Path("port")), 20000);
    QFile port(Path("port"));
    port.open(QIODevice::ReadOnly);
    port_ = port.readAll().trimmed().toInt();
  }
  ~FeedServer() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  std::string Certificate() const { return Path("server.pem").toStdString(); }
  QString Log() const {
    QFile log(Path("log"));
    log.open(QIODevice::ReadOnly);
    return QString::fromUtf8(log.readAll());
  }
  int Port() const { return port_; }

 private:
  QString Path(const std::string& name) const { return folder_.filePath(QString::fromStdString(name)); }
  void Write(const std::string& name, const std::string& text) {
    QFile file(Path(name));
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), qint64(text.size()));
  }
  QTemporaryDir folder_;
  QProcess process_;
  int port_ = 0;
};

}  // namespace zota::testing
