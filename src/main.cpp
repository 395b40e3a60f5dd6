#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Glimplet"));
    QApplication::setApplicationName(QStringLiteral("Glimplet"));
    return 0;
}
