// Program block of the scheduler.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Gestion calendaire Vexora"));
    w.show();
    return app.exec();
}
