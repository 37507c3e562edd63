/*
 * Edits one text field of a TMemoDataSet record in a plain-text memo, with a font size and bold
 * toggle kept in the registry. setMemoSource loads the text while m_loading is set, so memoChanged
 * does not count the load as typing. The first showEvent runs prepare, which reads the stored font
 * and records the text, font and record state as the show-time state. Typing puts a browsed record
 * into edit and sets m_changed. OK saves a changed font and a differing text; Reset and reject
 * restore the show-time state, and reject also cancels an edit the dialog started.
 */
#include "NotesEditorDialog.h"

#include "core/CommandGuard.h"
#include "core/HelpFile.h"
#include "core/ScopedValue.h"
#include "core/UserError.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString memoSection = QStringLiteral("Memo");
const QString defaultKey = QStringLiteral("ZORVMEMODLG");
} // namespace

const QList<int>& TMemodg::fontSizes()
{
    // Index 0 holds 8, the entry applyFont selects for any size not in this list.
    static const QList<int> sizes{8, 10, 12, 14, 18, 24};
    return sizes;
}

TMemodg::TMemodg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Notes"));

    m_memo = new QPlainTextEdit(this);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* sizeLabel = new QLabel(QStringLiteral("&Font Size"), this);
    m_fontSize = new QComboBox(this);
    // Each item keeps its size as item data, which fontSize reads back; the text is only for
    // display.
    for (int size : fontSizes())
        m_fontSize->addItem(QString::number(size), size);
    sizeLabel->setBuddy(m_fontSize);

    m_bold = new QToolButton(this);
    m_bold->setText(QStringLiteral("B"));
    m_bold->setCheckable(true);
    QFont boldFace = m_bold->font();
    boldFace.setBold(true);
    m_bold->setFont(boldFace);

    m_reset = new QToolButton(this);
    m_reset->setText(QStringLiteral("Reset"));
    m_reset->setToolTip(QStringLiteral("Reset changes..."));
    // memoChanged enables it once the document is modified, and a confirmed reset disables it
    // again.
    m_reset->setEnabled(false);

    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setFocusPolicy(Qt::ClickFocus);
    m_help->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // Enter clicks OK. Help and Cancel have autoDefault off, so giving them focus does not move
    // the default away from OK.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(sizeLabel);
    bar->addWidget(m_fontSize);
    bar->addWidget(m_bold);
    bar->addWidget(m_reset);
    bar->addStretch();
    bar->addWidget(m_help);
    bar->addWidget(m_ok);
    bar->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(bar);

    // Half the screen's height and four fifths of its width, and never smaller.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize screenSize = screen->geometry().size();
        // Width divides before it multiplies: on a 1366x768 screen, 1366 / 5 = 273 and 273 * 4 =
        // 1092 wide, 768 / 2 = 384 high.
        const QSize size(screenSize.width() / 5 * 4, screenSize.height() / 2);
        setMinimumSize(size);
        resize(size);
    }

    // Both handlers rebuild the font from the box and the button together. applyFont blocks their
    // signals while it syncs them, so these handlers do not run again.
    connect(m_fontSize, &QComboBox::currentIndexChanged, this,
            [this] { applyFont(fontSize(), fontBold()); });
    connect(m_bold, &QToolButton::toggled, this, [this] { applyFont(fontSize(), fontBold()); });
    // Every text change, including programmatic ones, goes through memoChanged, which filters on
    // m_loading.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TMemodg::memoChanged);
    connect(m_reset, &QToolButton::clicked, this, guarded([this] { resetChanges(); }));
    connect(m_help, &QPushButton::clicked, this, guarded([this] { ShowHelpTopic(m_helpContext); }));
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { okClicked(); }));
    // Cancel goes straight to the reject override without guarded, unlike the other buttons.
    connect(m_cancel, &QPushButton::clicked, this, &TMemodg::reject);
    auto* save = new QShortcut(QKeySequence(Qt::Key_F8), this);
    // F8 clicks OK, so it takes the same path as a mouse click.
    connect(save, &QShortcut::activated, m_ok, &QPushButton::click);
    // Gives the memo an 8-point regular face until prepare applies the stored one.
    applyFont(8, false);
}

void TMemodg::setMemoSource(TMemoDataSet* dataSet, const QString& field)
{
    m_dataSet = dataSet;
    m_field = field;
    // m_loading stays set while the text is replaced, so memoChanged ignores it. A null data set
    // loads an empty text. Clearing the modified flag keeps Reset disabled.
    ScopedValue loading(m_loading, true);
    m_memo->setPlainText(dataSet ? dataSet->fieldText(field) : QString());
    m_memo->document()->setModified(false);
}

void TMemodg::setReadOnly(bool readOnly)
{
    // Read by memoChanged, okClicked and reject, and by prepare for the title suffix, which is
    // therefore added only if this is set before the first show.
    m_readOnly = readOnly;
    m_memo->setReadOnly(readOnly);
}

int TMemodg::fontSize() const
{
    return m_fontSize->currentData().toInt();
}

bool TMemodg::fontBold() const
{
    return m_bold->isChecked();
}

void TMemodg::showEvent(QShowEvent* event)
{
    // prepare runs only on the first show, so the caller must set the source, read-only flag, help
    // context and key before then.
    if (!m_prepared) {
        m_prepared = true;
        prepare();
    }
    QDialog::showEvent(event);
}

void TMemodg::prepare()
{
    // The default key is stored, so okClicked writes under the same key that was read.
    if (m_registryKey.isEmpty())
        m_registryKey = defaultKey;
    const Registry registry(m_registryKey);
    // The default is 8, and a stored value outside fontSizes, such as 9, also becomes 8.
    int size = int(registry.readInteger(memoSection, QStringLiteral("FontSize"), 8));
    if (!fontSizes().contains(size))
        size = 8;
    const bool bold = registry.readBool(memoSection, QStringLiteral("FontBold"), false);
    applyFont(size, bold);

    // The show-time state: fontChanged compares against it, restoreShowTimeState puts it back, and
    // reject uses m_showState to tell whether the record was already editing when the dialog
    // opened.
    m_showSize = size;
    m_showBold = bold;
    m_showText = m_memo->toPlainText();
    m_showState = m_dataSet ? m_dataSet->state() : TMemoDataSet::State::Inactive;
    if (m_readOnly)
        setWindowTitle(windowTitle() + QStringLiteral(" (Read Only)"));
    // Help context 0 means no topic, so the button stays disabled.
    m_help->setEnabled(m_helpContext != 0);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_memo->setFocus();
}

void TMemodg::applyFont(int size, bool bold)
{
    ScopedValue loading(m_loading, true);
    {
        const QSignalBlocker blockSize(m_fontSize);
        const QSignalBlocker blockBold(m_bold);
        // indexOf gives -1 for an unlisted size, and max turns that into index 0 (the 8 entry),
        // while the memo still gets the requested size.
        m_fontSize->setCurrentIndex(std::max(0, int(fontSizes().indexOf(size))));
        m_bold->setChecked(bold);
    }
    QFont font = m_memo->font();
    font.setPointSize(size);
    font.setBold(bold);
    m_memo->setFont(font);
    m_bold->setToolTip(bold ? QStringLiteral("Turn BOLD off") : QStringLiteral("Turn BOLD on"));
}

bool TMemodg::recordEditing() const
{
    // Without a data set, editing means only "not read-only"; with one, only the Edit and Insert
    // states count.
    if (!m_dataSet)
        return !m_readOnly;
    const auto state = m_dataSet->state();
    return state == TMemoDataSet::State::Edit || state == TMemoDataSet::State::Insert;
}

bool TMemodg::fontChanged() const
{
    return fontSize() != m_showSize || fontBold() != m_showBold;
}

void TMemodg::memoChanged()
{
    // Skips text set by setMemoSource, restoreShowTimeState and applyFont.
    if (m_loading)
        return;
    // Typing into a browsed record starts its edit, as a data-aware memo does.
    if (m_dataSet && !m_readOnly && m_dataSet->state() == TMemoDataSet::State::Browse)
        m_dataSet->edit();
    // A read-only dialog, or a record still not in Edit or Insert, leaves m_changed untouched.
    if (!recordEditing())
        return;
    m_changed = true;
    // Reset follows the document's modified flag, which loading and restoring clear.
    m_reset->setEnabled(m_memo->document()->isModified());
}

void TMemodg::restoreShowTimeState()
{
    // A read-only memo keeps its text; only the font goes back.
    if (!m_readOnly) {
        ScopedValue loading(m_loading, true);
        m_memo->setPlainText(m_showText);
        m_memo->document()->setModified(false);
    }
    applyFont(m_showSize, m_showBold);
}

void TMemodg::resetChanges()
{
    if (!ConfirmQuestion(QStringLiteral("Reset changes!\r\nAre you sure")))
        return;
    // The question comes first, so a read-only dialog asks and then changes nothing.
    if (m_readOnly)
        return;
    restoreShowTimeState();
    m_reset->setEnabled(false);
}

void TMemodg::okClicked()
{
    // The font is written only when it differs from the show-time font; both writes happen while
    // batch exists.
    if (fontChanged()) {
        Registry registry(m_registryKey.isEmpty() ? defaultKey : m_registryKey);
        Registry::Batch batch;
        registry.writeInteger(memoSection, QStringLiteral("FontSize"), fontSize());
        registry.writeBool(memoSection, QStringLiteral("FontBold"), fontBold());
    }
    // The field is written only when it is editable and the memo text differs from it, so OK on
    // unchanged text leaves the record alone.
    if (m_dataSet && !m_readOnly && recordEditing() &&
        m_memo->toPlainText() != m_dataSet->fieldText(m_field))
        m_dataSet->setFieldText(m_field, m_memo->toPlainText());
    accept();
}

void TMemodg::reject()
{
    // With nothing changed, the dialog closes without asking.
    if (m_changed || fontChanged()) {
        // Declining keeps the dialog open with the focus back in the memo.
        if (!ConfirmCancelChanges()) {
            m_memo->setFocus();
            return;
        }
        restoreShowTimeState();
        const bool wasEditing =
            m_showState == TMemoDataSet::State::Edit || m_showState == TMemoDataSet::State::Insert;
        // If the record was not editing at show time but is editing now, memoChanged started that
        // edit, so it is cancelled. An edit the caller started is left alone.
        if (m_dataSet && !wasEditing && recordEditing())
            m_dataSet->cancel();
    }
    QDialog::reject();
}
