/*
 * Builds the name parsing dialog around a TNameParse that the caller owns and that outlives it.
 * showNames copies the parser's full name and its three parts into the line edits. Each click in
 * the format group, and each Reformat, writes the chosen format and the edited full name back to
 * the parser, has it split the name again and reloads the edits. Accept will not close while no
 * format is chosen: it highlights the group instead. Otherwise it writes the format and all four
 * names back and closes with OK, while Abort rejects.
 */
#include "NameParseDialog.h"

#include "core/UserError.h"
#include "platform/Sound.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmParse::TfmParse(TNameParse& names, QWidget* parent) : QDialog(parent), m_names(names)
{
    setObjectName(QStringLiteral("fmParse"));
    setWindowTitle(QStringLiteral("Quillary Name Parsing Utility"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    // Each string becomes its own label, one explanatory line apiece.
    for (const char* line :
         {"In order to parse a \"Full name\" into its First, Middle, and Last components, "
          "Quillary must",
          "know the \"Name format\" to be assumed, e.g. FIRST MIDDLE LAST or LAST FIRST MIDDLE.",
          "Using the \"Full name\" shown below as a reference, indicate the \"Name format\" to "
          "be  used."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));

    m_group = new QGroupBox(QStringLiteral("Name format"), this);
    m_group->setObjectName(QStringLiteral("NameFormat"));
    m_format = new QButtonGroup(this);
    auto* formats = new QHBoxLayout(m_group);
    const QString items[2] = {QStringLiteral("First Middle Last"),
                              QStringLiteral("Last First Middle")};
    // The radio ids also serve as TNameFormat values: NameFormat casts the checked id, and
    // SetNameFormat finds a button by int(format). Index 0 is First Middle Last and 1 is Last
    // First Middle.
    for (int index = 0; index < 2; ++index) {
        auto* item = new QRadioButton(items[index], m_group);
        m_format->addButton(item, index);
        formats->addWidget(item);
    }
    // Choosing a format clears the yellow highlight left by a refused Accept, reveals the notice
    // and splits the name again right away.
    connect(m_format, &QButtonGroup::idClicked, this, [this](int) {
        highlightFormat(false);
        m_notice->show();
        ReformatClick();
    });
    layout->addWidget(m_group);

    auto* results = new QGroupBox(QStringLiteral(" Parsing results "), this);
    auto* fields = new QFormLayout(results);
    const auto edit = [&](const char* name, const char* label) {
        auto* line = new QLineEdit(results);
        line->setObjectName(QString::fromLatin1(name));
        fields->addRow(QString::fromLatin1(label), line);
        return line;
    };
    Fullname = edit("Fullname", "Full name:");
    Firstname = edit("Firstname", "First:");
    Middlename = edit("Middlename", "Middle:");
    Lastname = edit("Lastname", "Last:");
    layout->addWidget(results);

    m_notice = new QPlainTextEdit(this);
    m_notice->setReadOnly(true);
    m_notice->setPlainText(QStringLiteral(
        "The full name specified below may not have parsed properly.  Verify the accuracy of the "
        "First, Middle, and Last names, correcting them if necessary.  Click the \"Accept\" "
        "button to accept these values.  Click the \"Abort\" button to terminate this import "
        "session."));
    // The notice is limited to the height of five lines of the dialog's font.
    m_notice->setMaximumHeight(fontMetrics().lineSpacing() * 5);
    // The notice shows from the start only when the parser already has a format; otherwise it
    // appears with the first format click.
    m_notice->setVisible(names.Format() != TNameFormat::None);
    layout->addWidget(m_notice);

    auto* buttons = new QHBoxLayout;
    auto* reformat = new QPushButton(QStringLiteral("Reformat"), this);
    m_accept = new QPushButton(QStringLiteral("Accept"), this);
    auto* abort = new QPushButton(QStringLiteral("Abort"), this);
    // As the default button, Accept answers Enter.
    m_accept->setDefault(true);
    buttons->addStretch();
    for (QPushButton* button : {reformat, m_accept, abort})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(reformat, &QPushButton::clicked, this, [this] { ReformatClick(); });
    connect(m_accept, &QPushButton::clicked, this, [this] { AcceptClick(); });
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);

    // setChecked does not emit idClicked, so setting the starting format does not start a
    // reformat.
    SetNameFormat(names.Format());
    showNames();
}

TNameFormat TfmParse::NameFormat() const
{
    const int id = m_format->checkedId();
    // checkedId is -1 while no button is checked, which maps to TNameFormat::None.
    return id < 0 ? TNameFormat::None : TNameFormat(id);
}

void TfmParse::SetNameFormat(TNameFormat format)
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while every button is cleared and then restored.
    if (format == TNameFormat::None) {
        m_format->setExclusive(false);
        for (QAbstractButton* button : m_format->buttons())
            button->setChecked(false);
        m_format->setExclusive(true);
        return;
    }
    m_format->button(int(format))->setChecked(true);
}

void TfmParse::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // The sound plays and focus returns to Accept each time the dialog is shown.
    Sound::play(Sound::Kind::Default);
    m_accept->setFocus();
}

void TfmParse::showNames()
{
    Fullname->setText(m_names.FullName());
    Firstname->setText(m_names.FirstName());
    Middlename->setText(m_names.MiddleName());
    Lastname->setText(m_names.LastName());
}

void TfmParse::highlightFormat(bool highlight)
{
    m_group->setStyleSheet(highlight ? QStringLiteral("QGroupBox { background: yellow; }")
                                     : QString());
}

void TfmParse::ReformatClick()
{
    // Only the full name is read back: the reload that follows replaces any edits made to the
    // first, middle and last boxes.
    m_names.SetFormat(NameFormat());
    m_names.SetFullName(Fullname->text());
    m_names.Reformat();
    showNames();
}

void TfmParse::AcceptClick()
{
    // Without a format the dialog stays open: the group turns yellow and the user is told to
    // choose one.
    if (NameFormat() == TNameFormat::None) {
        Sound::play(Sound::Kind::Default);
        highlightFormat(true);
        ShowInfoAt(QStringLiteral("Specify the \"Name Format\" to be used during this session!"));
        return;
    }
    // The format holds for the rest of the import; the user's corrections stand.
    m_names.SetFormat(NameFormat());
    // The four boxes are copied as they stand, so corrections made after the last reformat are
    // kept.
    m_names.SetFullName(Fullname->text());
    m_names.SetFirstName(Firstname->text());
    m_names.SetMiddleName(Middlename->text());
    m_names.SetLastName(Lastname->text());
    accept();
}
