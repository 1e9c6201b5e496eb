#pragma once
// A property page: the widget a property sheet shows for the selected
// controls. The protocol:
//   SelectedControls()  the controls being edited; set by the sheet, which
//                       then calls SelectionChanged()
//   SelectionChanged()  fill the inputs from the controls (by property name,
//                       through Dispatch.h), usually with the page's own
//                       IsLoading set so that the inputs' handlers leave
//                       Changed alone
//   Changed             the page holds unapplied edits; setting it tells the
//                       sheet (changedChanged), which enables Apply
//   ApplyChanges()      write the inputs back; a RuntimeError thrown out of it
//                       stops the apply and the sheet reports it
// Help: a page names its help file (setHelpFile) and gives its inputs help
// contexts (setHelpContextID, Help.h); F1 on a focused input inside the page
// hands the file and the input's context to showHelp. An input without a
// context, and a page without a help file, show nothing.
// The sheet owns its pages; the pages do not own the controls.

#include "Control.h"
#include "Dispatch.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace crt {

class PropertyPage : public QWidget, public Dispatchable {
    Q_OBJECT
public:
    explicit PropertyPage(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    QList<Control*> SelectedControls() const;
    void setSelectedControls(const QList<Control*>& controls);  // then SelectionChanged

    bool Changed() const { return m_changed; }
    void setChanged(bool changed);

    virtual void SelectionChanged() {}
    virtual void ApplyChanges() {}

    QString helpFile() const { return m_helpFile; }
    void setHelpFile(const QString& file) { m_helpFile = file; }

    const DispatchTable& dispatchTable() const override;  // no members unless a page adds some

signals:
    void changedChanged(bool changed);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_caption;
    QString m_helpFile;
    QList<QPointer<Control>> m_selected;
    bool m_changed = false;
};

}
