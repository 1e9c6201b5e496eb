#pragma once
// The server side of a control library: its classes and the four entry
// points a host calls. A library declares one module and exports the entry
// points with CRT_SERVER_ENTRY_POINTS:
//
//   static crt::ServerModule& module()
//   {
//       static crt::ServerModule m({
//           {"Dialvo.RuroVizur", QUuid("{...}"), crt::ClassKind::Control, "RuroVizur",
//            {"Dialvo.General", "Dialvo.Configure", "StandardFont", "StandardColor"},
//            [](QWidget* parent) -> QObject* { return new RuroVizur(parent); }},
//           ...});
//       return m;
//   }
//   CRT_SERVER_ENTRY_POINTS(module())
//
// Entry points (extern "C", result codes as on the old platform: 0 success,
// 1 "false", negative failures):
//   int DllRegisterServer()    writes the classes with this library's path to the registry file
//   int DllUnregisterServer()  removes this library's classes
//   int DllGetClassObject(const char* progIdOrClassId, crt::ClassFactory** factory)
//   int DllCanUnloadNow()      0 when no object of the library is alive, else 1
//
// The factories belong to the module and live as long as the library; the
// objects a factory creates belong to the caller (a QObject parent or the
// caller deletes them), and the module counts them until they are destroyed.

#include "ControlRegistry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class QWidget;

namespace crt {

namespace hr {
constexpr int Ok = 0;
constexpr int False = 1;
constexpr int Fail = int(0x80004005);
constexpr int ClassNotAvailable = int(0x80040111);
constexpr int RegisterFailed = int(0x80040201);
}

struct ClassInfo {
    QString progId;
    QUuid clsid;
    ClassKind kind = ClassKind::Control;
    QString name;
    QStringList pages;
    std::function<QObject*(QWidget* parent)> create;
};

class ServerModule;

class ClassFactory {
public:
    ClassFactory(ServerModule& module, ClassInfo info) : m_module(module), m_info(std::move(info)) {}
    const ClassInfo& info() const { return m_info; }
    QObject* createInstance(QWidget* parent) const;

private:
    ServerModule& m_module;
    ClassInfo m_info;
};

class ServerModule {
public:
    explicit ServerModule(const QList<ClassInfo>& classes);

    int registerServer(const void* addressInLibrary);
    int unregisterServer(const void* addressInLibrary);
    int getClassObject(const char* progIdOrClassId, ClassFactory** factory);
    int canUnloadNow() const { return m_live == 0 ? hr::Ok : hr::False; }
    int liveObjects() const { return m_live; }

    void track(QObject* object);

private:
    std::vector<std::unique_ptr<ClassFactory>> m_factories;
    int m_live = 0;
};

QString libraryPathOf(const void* addressInLibrary);

}

#define CRT_SERVER_ENTRY_POINTS(moduleExpr)                                                         \
    extern "C" int DllRegisterServer()                                                             \
    {                                                                                              \
        return (moduleExpr).registerServer(reinterpret_cast<const void*>(&DllRegisterServer));     \
    }                                                                                              \
    extern "C" int DllUnregisterServer()                                                           \
    {                                                                                              \
        return (moduleExpr).unregisterServer(reinterpret_cast<const void*>(&DllUnregisterServer)); \
    }                                                                                              \
    extern "C" int DllGetClassObject(const char* progIdOrClassId, crt::ClassFactory** factory)     \
    {                                                                                              \
        return (moduleExpr).getClassObject(progIdOrClassId, factory);                              \
    }                                                                                              \
    extern "C" int DllCanUnloadNow() { return (moduleExpr).canUnloadNow(); }
