#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The record whose memo field the notes window edits. The data layer's table cursor answers
// it for the client and transmitter records; TMemoRecord serves callers that hold the text.
class TMemoDataSet
{
public:
    enum class State { Inactive, Browse, Edit, Insert };
    virtual ~TMemoDataSet() = default;
    virtual State state() const = 0;
    virtual QString fieldText(const QString& field) const = 0;
    // Only called while the record is in edit or insert state.
    virtual void setFieldText(const QString& field, const QString& text) = 0;
    // Puts a browsed record into edit state, as typing into a data-aware memo does.
    virtual void edit() = 0;
    virtual void cancel() = 0;
};

// A record held in memory: edit keeps a copy that cancel puts back and post drops.
class TMemoRecord : public TMemoDataSet
{
public:
    explicit TMemoRecord(State state = State::Browse) : m_state(state) {}
    State state() const override { return m_state; }
    QString fieldText(const QString& field) const override { return m_fields.value(field); }
    void setFieldText(const QString& field, const QString& text) override;
    void edit() override;
    void cancel() override;
    void post();

private:
    State m_state;
    QHash<QString, QString> m_fields;
    QHash<QString, QString> m_saved;
};

// Runs the notes window over the NoteField of DataSet. The caller posts or cancels the record.
class TMemoDialog : public QObject
{
    Q_OBJECT
public:
    explicit TMemoDialog(QObject* parent = nullptr);

    TMemoDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(TMemoDataSet* dataSet) { m_dataSet = dataSet; }
    QString noteField() const { return m_noteField; }
    void setNoteField(const QString& field) { m_noteField = field; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    // A key below the current user's root ("QUILLARY"); empty uses the window's default.
    QString regIniFile() const { return m_regIniFile; }
    void setRegIniFile(const QString& key) { m_regIniFile = key; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Shows the notes window modally over parent; true when the user closed it with "OK".
    bool execute(QWidget* parent = nullptr);

private:
    TMemoDataSet* m_dataSet = nullptr;
    QString m_noteField;
    QString m_caption;
    int m_helpContext = 0;
    QString m_regIniFile;
    bool m_readOnly = false;
};
