// The desktop program keeps no settings: Qt's file dialog, opened and closed as the program
// opens it, leaves no file in the user's home or configuration folder.
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QTimer>
#include <cstdio>
#include <string>

#include "qt/qt_backend.h"

int main(int argc, char* argv[]) {
    // A home of its own, made before the toolkit looks for its folders.
    char home[] = "/tmp/battlenote-settings-XXXXXX";
    if (mkdtemp(home) == nullptr) return 1;
    const std::string config = std::string(home) + "/config";
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    set_up_application(app);

    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog(nullptr, QStringLiteral("test"), QString::fromLocal8Bit(home));
        dialog.setAcceptMode(mode);
        QTimer::singleShot(50, &dialog, &QFileDialog::reject);
        dialog.exec();
    }  // each dialog keeps its state as it is destroyed

    int failed = 0;
    QDirIterator files(QString::fromLocal8Bit(home), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // A font cache is the system's, not a setting of the program.
        if (file.contains(QLatin1String("/.cache/"))) continue;
        std::printf("written in the home folder: %s\n", qPrintable(file));
        failed = 1;
    }
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
    std::printf("%d passed, %d failed\n", 1 - failed, failed);
    return failed;
}
