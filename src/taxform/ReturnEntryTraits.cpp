/*
 * Applies one return type's traits, taken from the entry window's descriptor, to that window's
 * controls. The constructor installs this object as the event filter on the named controls and
 * replaces the set-text handlers of count and code fields. It also lays out the mark groups and
 * creates extra labels, signs and a balance display inside boxes. From then on, the event filter
 * reacts to focus changes, clicks, double-clicks, F6 and mouse moves. The window calls
 * payerBlockRefreshed, calculatedFieldsChanged, foreignLayoutChanged and showTotals to keep the
 * controls in step with the data. m_clientLabels, m_focusLabels and m_focusSigns are filled in the
 * order of their trait lists, with null slots for missing boxes, so one index names the same entry
 * in both.
 */
#include "ReturnEntryTraits.h"

#include "DbControls.h"
#include "ReturnEntryWindow.h"
#include "TaxPanel.h"
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FieldKinds.h"
#include "platform/emf/EmfFonts.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

TReturnEntryTraits::TReturnEntryTraits(TReturnEntryWindow& window)
    : QObject(&window), m_window(window)
{
    // Each focus-caption control is filtered so that FocusIn and FocusOut can swap the caption of
    // its box.
    const TFormTraits& t = traits();
    for (const TFocusCaption& caption : t.focusCaptions)
        if (QWidget* control = m_window.ControlWidget(caption.control))
            control->installEventFilter(this);
    // Their keys stay the edits' own (Ctrl+V pastes).
    for (const QString& name : t.shortcutsRemoved)
        if (QAction* item = m_window.MenuItem(name))
            item->setShortcut(QKeySequence());
    // The named boxes take the palette's tooltip background colour.
    for (const QString& name : t.hintColourBoxes)
        if (auto* box = m_window.Control<TTaxPanel>(name))
            box->setColor(QApplication::palette().color(QPalette::ToolTipBase));
    // A count field's text goes through SetTypedCount, bounded by the range's low and high. The
    // range is copied into the handler.
    for (const TCountRange& range : t.countRanges)
        m_window.DataSource().setSetText(range.field, [range](Field& field, const QString& text) {
            SetTypedCount(field, text, range.low, range.high);
        });
    // A code box takes what its grammar takes (its edit's picture limits the typing); a code
    // that a correcting client may enter as it stands is kept so for one.
    for (const TFormField& f : m_window.Descriptor().fields) {
        // Only a field that has both a grammar and a control on the screen gets the code handler.
        if (!f.grammar || f.screen.name.isEmpty())
            continue;
        // The descriptor's rows live as long as the program.
        m_window.DataSource().setSetText(
            f.field, [this, row = &f](Field& field, const QString& text) {
                // When the window's client is a corrected one and the row allows it, the code is
                // stored normalised by the grammar, with no acceptance check.
                if (row->codeUncheckedForCorrections && m_window.ClientCorrected()) {
                    field.setAsString(row->grammar->normalised(text));
                    return;
                }
                // The box refuses in the words its save uses, as its save shows them.
                if (!row->codeSaveRefusal.isEmpty() && !row->grammar->accepts(text))
                    throw EQyError(ErrorBoxText(row->codeSaveRefusal.arg(field.name())));
                // Every other code is checked by SetTypedCode, which names the field as "box X"
                // when the row has a box and by the field's name otherwise.
                SetTypedCode(field, text, *row->grammar,
                             row->box.isEmpty() ? field.name() : QStringLiteral("box ") + row->box);
            });
    }
    for (const TLongTextHint& hint : t.longTextHints)
        if (QWidget* control = m_window.ControlWidget(hint.control)) {
            // Mouse tracking makes MouseMove arrive without a button held, so the long-text hint
            // follows the pointer.
            control->setMouseTracking(true);
            control->installEventFilter(this);
        }
    arrangeCheckGroups();
    lightCaptionsOnFocus();
    keepOneMark();
    buildClientFields();
    buildBalanceDisplay();
    buildFocusLabels();
    buildFocusSigns();
    QStringList watched = t.homeOnExit;
    for (const TFocusNotice& notice : t.focusNotices)
        watched << notice.control;
    for (const QString& name : watched)
        if (QWidget* control = m_window.ControlWidget(name))
            control->installEventFilter(this);
    for (const TFocusRedirect& redirect : t.focusRedirects)
        for (const QString& name : redirect.sources)
            if (QWidget* source = m_window.ControlWidget(name))
                source->installEventFilter(this);
    for (const QString& name : t.calendarOnDoubleClick)
        if (QWidget* date = m_window.ControlWidget(name))
            date->installEventFilter(this);
    // Remembers the city edit's left and width and the city box's width. foreignLayoutChanged puts
    // them back after it has widened both for a foreign address.
    if (t.secondAddress) {
        if (QWidget* city = m_window.ControlWidget(t.secondAddress->cityControl)) {
            m_secondCityEditWidth = city->width();
            m_secondCityEditLeft = city->x();
            city->installEventFilter(this);
        }
        if (QWidget* cityPanel = m_window.ControlWidget(t.secondAddress->cityBox))
            m_secondCityPanelWidth = cityPanel->width();
    }
}

TReturnEntryTraits::~TReturnEntryTraits() = default;

const TFormTraits& TReturnEntryTraits::traits() const
{
    return m_window.Descriptor().traits;
}

void TReturnEntryTraits::arrangeCheckGroups()
{
    constexpr int gap = 2;
    // The width a caption needs: the mark, its spacing and the text, without the style's slack.
    const auto needed = [](const TDBCheckBox* check) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect text =
            check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        return text.x() + check->fontMetrics().horizontalAdvance(check->text()) + 2;
    };
    for (const TMarkGroup& markGroup : m_window.Descriptor().markGroups) {
        const std::vector<TMark>& group = markGroup.marks;
        std::vector<TDBCheckBox*> checks;
        for (const TMark& mark : group) {
            auto* check = qobject_cast<TDBCheckBox*>(m_window.ControlOfField(mark.field));
            if (!check)
                break;
            check->setText(mark.caption);
            checks.push_back(check);
        }
        // A group is skipped when any mark's control is not a TDBCheckBox (the loop stops, so the
        // sizes differ), when the first check has no parent, or when it is not side by side.
        // Captions already set stay set.
        if (checks.empty() || checks.size() != group.size() || !checks.front()->parentWidget() ||
            !markGroup.sideBySide)
            continue;
        // The group must end 2 pixels inside its box.
        const int right = checks.front()->parentWidget()->width() - 2;
        // Under the caption, clear of the box's bottom line.
        const int height = std::min(20, checks.front()->parentWidget()->height() - 16 - 1);
        // The captions are in the paper form's face rather than the data's; where the desktop's
        // face is wider, a smaller size keeps every caption whole in its box.
        QFont small(QStringLiteral("Arial"));
        // Tries Arial at 10, 9, 8 and 7 pixels and stops at the first size whose packed width
        // fits; if none fits, size 7 stays. Example: a group whose first left is 5, with captions
        // needing 60 and 70, packs to 5 - 2 + 2 + 60 + 2 + 70 = 137.
        for (int pixels = 10; pixels >= 7; --pixels) {
            small.setPixelSize(pixels);
            int packed = group.front().left - gap;
            for (TDBCheckBox* check : checks) {
                check->setFont(small);
                packed += gap + needed(check);
            }
            if (packed <= right)
                break;
        }
        // Each where the form has it, pushed right past its partner and the group pulled back
        // left as far as it would run past the box's edge.
        std::vector<QRect> places;
        int previousRight = -gap;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            // A check sits at its form position, or 2 pixels past the previous check's right edge,
            // whichever lies further right.
            const int left = std::max(group[i].left, previousRight + gap);
            places.emplace_back(left, 16, needed(checks[i]), height);
            previousRight = places.back().x() + places.back().width();
        }
        // The shift is how far the last check runs past the limit, capped so that the first check
        // keeps x at 1 or more. Example: limit 200, last right 230, first x 20 gives min(30, 19) =
        // 19, so every check moves 19 left.
        const int overflow = std::min(std::max(0, previousRight - right), places.front().x() - 1);
        // The max with 0 keeps a negative cap (a first x below 1) from moving the group right.
        for (std::size_t i = 0; i < checks.size(); ++i)
            checks[i]->setGeometry(places[i].translated(-std::max(0, overflow), 0));
    }
}

namespace {
// A dynamic property that marks the checks whose caption lights on focus; the event filter reads
// it.
const char* const LitCaption = "captionLitOnFocus";
}

void TReturnEntryTraits::lightCaptionsOnFocus()
{
    for (const TMarkGroup& group : m_window.Descriptor().markGroups) {
        if (!group.captionsLitOnFocus)
            continue;
        for (const TMark& mark : group.marks)
            if (auto* check = qobject_cast<TDBCheckBox*>(m_window.ControlOfField(mark.field))) {
                check->setProperty(LitCaption, true);
                check->installEventFilter(this);
                // Every marked caption starts unlit.
                showCaptionLit(check, false);
            }
    }
}

void TReturnEntryTraits::showCaptionLit(QWidget* check, bool lit)
{
    const auto* box = qobject_cast<TTaxPanel*>(check->parentWidget());
    QPalette colours = check->palette();
    // Lit captions are black and underlined. Unlit ones take the box's caption colour, or red when
    // the parent is not a TTaxPanel.
    colours.setColor(QPalette::WindowText, lit   ? QColor(Qt::black)
                                           : box ? box->captionColor()
                                                 : QColor(Qt::red));
    check->setPalette(colours);
    QFont face = check->font();
    face.setUnderline(lit);
    check->setFont(face);
}

void TReturnEntryTraits::keepOneMark()
{
    for (const TMarkGroup& group : m_window.Descriptor().markGroups) {
        // In a one-mark group of two or more marks, a click on any mark runs markTicked through
        // runCommand.
        if (group.oneMark && group.marks.size() > 1)
            for (const TMark& mark : group.marks)
                if (auto* check = qobject_cast<TDBCheckBox*>(m_window.ControlOfField(mark.field))) {
                    const QString field = mark.field;
                    connect(check, &QCheckBox::clicked, this, [this, &group, field] {
                        runCommand([&] { markTicked(group, field); });
                    });
                }
        // Only a group with an amount field goes on to the amount handling.
        if (group.amount.isEmpty())
            continue;
        // The edit writes its text when the focus has gone, after it says its editing finished.
        if (auto* edit = qobject_cast<TDBEdit*>(m_window.ControlOfField(group.amount)))
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, &group] { m_exits.queue([this, &group] { amountLeft(group); }); });
        // A mark pressed straight from the amount clears the marks first, as leaving the amount
        // does, and then takes its tick.
        for (const TMark& mark : group.marks)
            if (auto* check = qobject_cast<TDBCheckBox*>(m_window.ControlOfField(mark.field)))
                connect(check, &QCheckBox::pressed, this,
                        [this] { runCommand([this] { m_exits.runPending(); }); });
    }
}

bool TReturnEntryTraits::editing() const
{
    // Marks are changed, and edits sent home, only while the form table is in Edit or Insert
    // state.
    const TableState state = m_window.txForm().state();
    return state == TableState::Edit || state == TableState::Insert;
}

void TReturnEntryTraits::reloadMarks(const TMarkGroup& group)
{
    for (const TMark& mark : group.marks)
        if (auto* check = qobject_cast<TDBCheckBox*>(m_window.ControlOfField(mark.field)))
            check->reload();
}

void TReturnEntryTraits::markTicked(const TMarkGroup& group, const QString& field)
{
    // The checks are reloaded only when KeepOneMark reports that it changed a mark.
    if (editing() && KeepOneMark(m_window.txForm(), group, field))
        reloadMarks(group);
}

void TReturnEntryTraits::amountLeft(const TMarkGroup& group)
{
    // The same applies when ClearMarksAtZero reports that it cleared marks.
    if (editing() && ClearMarksAtZero(m_window.txForm(), group))
        reloadMarks(group);
}

void TReturnEntryTraits::buildClientFields()
{
    for (const TClientFieldBox& field : traits().clientFields) {
        // When the box is missing, a null label is still stored, so the indexes keep matching
        // clientFields.
        QLabel* label = nullptr;
        if (auto* box = m_window.Control<TTaxPanel>(field.box)) {
            box->SetBroadcastFontSize(false);
            label = new QLabel(box);
            label->setObjectName(field.control);
            label->setAlignment(Qt::AlignCenter);
            label->setCursor(Qt::PointingHandCursor);
            QFont font(substituteFontFamily(QStringLiteral("Courier New")));
            font.setPixelSize(13);
            label->setFont(font);
            // The label fills the box inside 3-pixel sides, below the 16-pixel caption strip.
            label->setGeometry(3, 16, box->width() - 6, box->height() - 18);
            if (!field.hint.isEmpty())
                SetHint(label, field.hint);
            // A press with any button on the label, or with the left button on its box, opens the
            // client editor in eventFilter.
            label->installEventFilter(this);
            // Its caption opens the editor as well as its figure.
            box->installEventFilter(this);
        }
        m_clientLabels.emplace_back(label);
    }
}

void TReturnEntryTraits::buildBalanceDisplay()
{
    const std::optional<TBalanceDisplay>& display = traits().balanceDisplay;
    if (!display)
        return;
    auto* box = m_window.Control<TTaxPanel>(display->box);
    if (!box)
        return;
    // The display gets display->digits digits over the whole box. It stays hidden until
    // calculatedFieldsChanged has a nonzero value to show.
    m_balance = new QLCDNumber(display->digits, box);
    m_balance->setObjectName(display->control);
    m_balance->setSegmentStyle(QLCDNumber::Flat);
    m_balance->setFrameShape(QFrame::Box);
    m_balance->setAutoFillBackground(true);
    QPalette black = m_balance->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_balance->setPalette(black);
    m_balance->setGeometry(box->rect());
    // The help property is set only for a nonzero topic.
    if (display->help)
        m_balance->setProperty("HelpContext", display->help);
    SetHint(m_balance, display->hint);
    m_balance->hide();
}

void TReturnEntryTraits::buildFocusLabels()
{
    for (const TFocusLabel& spec : traits().focusLabels) {
        QLabel* label = nullptr;
        if (auto* box = m_window.Control<TTaxPanel>(spec.box)) {
            label = new QLabel(spec.text, box);
            label->setObjectName(spec.name);
            label->setFont(box->font());
            label->setGeometry(spec.bounds);
            label->installEventFilter(this);
        }
        // A null entry keeps the alignment with focusLabels. A left press on the label moves the
        // focus in focusClicked.
        m_focusLabels.emplace_back(label);
    }
}

void TReturnEntryTraits::buildFocusSigns()
{
    for (const TFocusSign& spec : traits().focusSigns) {
        QLabel* sign = nullptr;
        if (auto* box = m_window.Control<TTaxPanel>(spec.box)) {
            sign = new QLabel(box);
            sign->setObjectName(spec.label);
            sign->setGeometry(spec.bounds);
            sign->setAlignment(Qt::AlignCenter);
            QFont bold = sign->font();
            bold.setBold(true);
            // The font is 2 pixels shorter than the sign's bounds; an 18-pixel sign gets a
            // 16-pixel face.
            bold.setPixelSize(spec.bounds.height() - 2);
            sign->setFont(bold);
            QPalette red = sign->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            sign->setPalette(red);
            // Each control named by the sign is filtered, so focusMoved shows that control's text
            // in the sign on entry and blanks it on exit.
            for (const auto& [control, text] : spec.signs)
                if (QWidget* pointedAt = m_window.ControlWidget(control))
                    pointedAt->installEventFilter(this);
        }
        m_focusSigns.emplace_back(sign);
    }
}

void TReturnEntryTraits::focusMoved(QWidget* control, bool in)
{
    const TFormTraits& t = traits();
    const QString name = control->objectName();
    // The loop is bounded by both lists, so a missing sign is skipped rather than indexed past the
    // end.
    for (std::size_t i = 0; i < t.focusSigns.size() && i < m_focusSigns.size(); ++i)
        for (const auto& [pointedAt, text] : t.focusSigns[i].signs)
            if (pointedAt == name && m_focusSigns[i])
                m_focusSigns[i]->setText(in ? text : QString());
    for (const TFocusNotice& notice : t.focusNotices) {
        if (notice.control != name)
            continue;
        // A conditional notice shows on entry only when the other control's combo or edit text,
        // trimmed, equals whenText. Leaving always clears it.
        if (in && !notice.whenControl.isEmpty()) {
            QWidget* other = m_window.ControlWidget(notice.whenControl);
            const auto* combo = qobject_cast<QComboBox*>(other);
            const auto* edit = qobject_cast<QLineEdit*>(other);
            const QString shown = combo ? combo->currentText() : edit ? edit->text() : QString();
            if (shown.trimmed() != notice.whenText)
                continue;
        }
        ShellServices& shell = ctx().shell();
        // A titled notice uses the balloon, cleared with empty strings. An untitled one sets the
        // status message on entry and clears it on exit.
        if (!notice.title.isEmpty())
            shell.showBalloon(in ? notice.title : QString(), in ? notice.text : QString());
        else if (in)
            shell.setMessage(notice.text);
        else
            shell.clearMessage();
    }
    // Leaving the edit writes its text back, which puts the cursor at the end; the start is
    // shown once that is done.
    if (!in && t.homeOnExit.contains(name) && editing())
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QMetaObject::invokeMethod(
                edit, [edit] { edit->home(false); }, Qt::QueuedConnection);
}

bool TReturnEntryTraits::focusClicked(QObject* source)
{
    // When a control is both a focus label and a redirect source, the redirect's target wins,
    // since it is read last.
    QString target;
    const std::vector<TFocusLabel>& labels = traits().focusLabels;
    for (std::size_t i = 0; i < m_focusLabels.size() && i < labels.size(); ++i)
        if (source == m_focusLabels[i].data())
            target = labels[i].control;
    for (const TFocusRedirect& redirect : traits().focusRedirects)
        if (redirect.sources.contains(source->objectName()))
            target = redirect.control;
    // A control that is neither passes the press on by returning false.
    if (target.isEmpty())
        return false;
    QWidget* control = m_window.ControlWidget(target);
    // The press is consumed even when the target is missing, disabled or hidden.
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus(Qt::MouseFocusReason);
    return true;
}

void TReturnEntryTraits::payerBlockRefreshed(Table& client)
{
    const std::vector<TClientFieldBox>& fields = traits().clientFields;
    // The labels go blank when the client table is empty.
    for (std::size_t i = 0; i < fields.size() && i < m_clientLabels.size(); ++i)
        if (m_clientLabels[i])
            m_clientLabels[i]->setText(
                client.isEmpty() ? QString() : client.fieldByName(fields[i].field).asString());
    if (const std::optional<TClientEnabledBoxes>& enabled = traits().clientEnabledBoxes) {
        // The boxes are enabled only when the client has the field and its value is above zero; an
        // empty client or a missing field disables them.
        const Field* number = client.isEmpty() ? nullptr : client.findField(enabled->clientField);
        const bool on = number && number->asFloat() > 0;
        for (const QString& name : enabled->boxes)
            if (QWidget* box = m_window.ControlWidget(name))
                box->setEnabled(on);
    }
    if (!traits().apartmentSuppressedBy.isEmpty()) {
        const bool suppressed = ApartmentSuppressed(traits(), &client);
        // A suppressed apartment greys the box and the edit, and the hint explains why; otherwise
        // both are white and the hint is empty.
        const QColor colour = suppressed ? QColor(Qt::lightGray) : QColor(Qt::white);
        if (auto* box = m_window.Control<TTaxPanel>(QStringLiteral("pnApartment")))
            box->setColor(colour);
        if (QWidget* edit = m_window.ControlWidget(QStringLiteral("edApartment"))) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, colour);
            edit->setPalette(palette);
            // The edit style that the settings renew keeps the mark.
            edit->setProperty("baseColour", colour);
            SetHint(edit, suppressed ? QStringLiteral("Apartment will not be printed or reported|")
                                     : QString());
        }
    }
}

void TReturnEntryTraits::calculatedFieldsChanged(Table& row)
{
    for (const TFlagMark& mark : traits().flagMarks)
        if (auto* box = m_window.Control<TTaxPanel>(mark.box)) {
            // A flag box turns yellow and shows its hint when the row's field is true. An inactive
            // row or a missing field leaves it white with no hint.
            const Field* flag = row.isActive() ? row.findField(mark.field) : nullptr;
            const bool set = flag && flag->asBool();
            box->setColor(set ? QColor(Qt::yellow) : QColor(Qt::white));
            SetHint(box, set ? mark.hint : QString());
        }
    const std::optional<TBalanceDisplay>& display = traits().balanceDisplay;
    if (!m_balance || !display || !display->value)
        return;
    const Money value = display->value(row);
    // A zero balance, or one met while totals are being computed, hides the display instead.
    if (value == Money() || m_window.isActive(TTaxChild::Activity::ComputingTotals)) {
        m_balance->hide();
        return;
    }
    QPalette segments = m_balance->palette();
    // Negative values show red segments; any other value shows green on the black background.
    segments.setColor(QPalette::WindowText, value.isNegative() ? Qt::red : QColor(0, 255, 0));
    m_balance->setPalette(segments);
    m_balanceText = MoneyToDecimalField(display->digits, value);
    m_balance->display(m_balanceText);
    m_balance->show();
}

void TReturnEntryTraits::foreignLayoutChanged(bool foreign)
{
    const std::optional<TSecondAddress>& second = traits().secondAddress;
    if (!second)
        return;
    auto* city = m_window.Control<TDBEdit>(second->cityControl);
    auto* cityPanel = m_window.Control<TTaxPanel>(second->cityBox);
    if (!city || !cityPanel)
        return;
    for (const QString& name : second->domesticOnlyBoxes)
        if (QWidget* box = m_window.ControlWidget(name))
            box->setVisible(!foreign);
    // The capitalisation preference is read again on every switch.
    city->setCapitalizeFirst(ctx().prefs.CapitalizeFirst);
    if (foreign) {
        // Foreign layout: the edit is rebound to the foreign field, takes its hint and caption
        // from the string table, and spans the street's x and width.
        m_window.RebindEdit(*city, second->foreignField);
        SetHint(city, LoadStr(509));
        cityPanel->setCaption(LoadStr(510));
        if (QWidget* street = m_window.ControlWidget(second->streetBox))
            cityPanel->resize(street->width(), cityPanel->height());
        if (QWidget* street = m_window.ControlWidget(second->streetControl))
            city->setGeometry(street->x(), city->y(), street->width(), city->height());
    } else {
        // Domestic layout: the city field comes back, with the left and widths saved by the
        // constructor.
        m_window.RebindEdit(*city, second->cityField);
        SetHint(city, QString());
        cityPanel->setCaption(second->domesticCaption);
        cityPanel->resize(m_secondCityPanelWidth, cityPanel->height());
        city->setGeometry(m_secondCityEditLeft, city->y(), m_secondCityEditWidth, city->height());
    }
}

void TReturnEntryTraits::showTotals(bool shown)
{
    // The listed controls are hidden while the totals are shown and visible again afterwards.
    for (const QString& name : traits().hiddenDuringTotals)
        if (QWidget* control = m_window.ControlWidget(name))
            control->setVisible(!shown);
}

void TReturnEntryTraits::editClientAt(const QString& field)
{
    // The client's editor opens on the routing number, or on the type's setup page where the
    // box says, when asked; a request the editor did not take (client management opened
    // instead) goes with it.
    bool setup = false;
    // When several boxes name the field, the last one decides whether the setup page opens.
    for (const TClientFieldBox& box : traits().clientFields)
        if (box.field == field)
            setup = box.opensTypeSetup;
    if (TqyMain* main = m_window.mainWindow()) {
        main->SetShowClientRTN(field == QLatin1String("RTN"));
        main->SetShowClient1098Setup(setup ? m_window.formName() : QString());
    }
    // Resets both requests when the function returns, even through an exception, so a later
    // opening of the editor does not inherit them.
    const auto forget = qScopeGuard([this] {
        if (TqyMain* main = m_window.mainWindow()) {
            main->SetShowClientRTN(false);
            main->SetShowClient1098Setup(QString());
        }
    });
    m_window.muMainFileClientClick();
}

bool TReturnEntryTraits::eventFilter(QObject* watched, QEvent* event)
{
    const TFormTraits& t = traits();
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A menu borrows the focus and gives it back: the control is neither left nor entered.
        if (FocusLentToMenu(static_cast<QFocusEvent*>(event)->reason()))
            break;
        if (watched->isWidgetType())
            focusMoved(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        // This property was set by lightCaptionsOnFocus.
        if (watched->property(LitCaption).toBool())
            showCaptionLit(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        for (const TFocusCaption& caption : t.focusCaptions) {
            if (watched->objectName() != caption.control)
                continue;
            auto* box = m_window.Control<TTaxPanel>(caption.box);
            if (!box)
                continue;
            // On leaving, the box gets its leftCaption, or the descriptor's caption for that box
            // when leftCaption is empty.
            QString own = caption.leftCaption;
            for (const TFormBox& spec : m_window.Descriptor().boxes)
                if (spec.name == caption.box && own.isEmpty())
                    own = spec.caption;
            box->setCaption(event->type() == QEvent::FocusIn ? caption.focusedCaption : own);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (t.calendarOnDoubleClick.contains(watched->objectName()))
            if (auto* date = qobject_cast<TDBDateEdit*>(watched); date && date->isEnabled()) {
                date->showCalendar();
                return true;
            }
        break;
    case QEvent::KeyPress:
        // F6 in the second block's city box switches the foreign layout as in the city box.
        if (t.secondAddress && watched == QApplication::focusWidget() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6 &&
            watched->objectName() == t.secondAddress->cityControl) {
            // Runs only for the focused city edit, and the key is consumed.
            runCommand(
                [this, watched] { m_window.ToggleForeign(qobject_cast<QWidget*>(watched)); });
            return true;
        }
        break;
    case QEvent::MouseMove:
        for (const TLongTextHint& hint : t.longTextHints) {
            if (watched->objectName() != hint.control)
                continue;
            Table& row = m_window.txForm();
            // The text is empty when the form row is inactive or empty.
            const QString value = row.isActive() && !row.isEmpty()
                                      ? row.fieldByName(hint.field).asString().trimmed()
                                      : QString();
            // The hint is the whole text only when it is longer than hint.shown characters, e.g.
            // 25 characters against 20; otherwise it is cleared.
            SetHint(qobject_cast<QWidget*>(watched),
                    value.size() > hint.shown ? value + QLatin1Char('|') : QString());
        }
        break;
    case QEvent::MouseButtonPress:
        // A left press on a focus label or redirect source moves the focus and is consumed.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && focusClicked(watched))
            return true;
        // A press with any button on a client label, or with the left button on its box, opens the
        // editor at that label's field.
        for (std::size_t i = 0; i < m_clientLabels.size(); ++i)
            if (m_clientLabels[i] &&
                (watched == m_clientLabels[i].data() ||
                 (watched == m_clientLabels[i]->parentWidget() &&
                  static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton))) {
                const QString field = t.clientFields[i].field;
                runCommand([this, field] { editClientAt(field); });
                return true;
            }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
