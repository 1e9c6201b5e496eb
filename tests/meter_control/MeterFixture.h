#pragma once
// A meter sited on a recording container: notifications and events are
// collected in order, properties are set and read through the dispatch layer
// as a page does it.

#include "RuroVizur.h"

#include <ControlSite.h>
#include <Dispatch.h>
#include <Timer.h>

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(", ").toStdString() << '}';
}

class RecordingSite : public crt::ControlSite
{
public:
    void propertyChanged(crt::Control &, const QString &name) override { changed << name; }
    crt::FontRef ambientFont() const override { return font; }

    QStringList changed;
    crt::FontRef font = crt::StdFont::create("Arial", 9);
};

class MeterFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        crt::Timer::setDriven(true);
        meter = std::make_unique<Dialvo::RuroVizur>();
        meter->setSite(&site);
        QObject::connect(meter.get(), &crt::Control::eventRaised,
                         [this](crt::ControlEvent &e) { events << e.name; });
    }

    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Sizes and shows the meter the way a page does.
    void showAt(double width, double height)
    {
        meter->setSizeTwips(width, height);
        meter->show();
    }

    crt::DispResult put(const QString &name, const QVariant &value)
    {
        return crt::putProperty(*meter, name, value);
    }
    QVariant get(const QString &name) { return crt::getProperty(*meter, name).value; }

    void clearLogs()
    {
        site.changed.clear();
        events.clear();
    }

    RecordingSite site;
    std::unique_ptr<Dialvo::RuroVizur> meter;
    QStringList events;
};
