// The entry windows' small services: the filers of a TIN, the per-form password and the
// postal service's address look-up.

#include "LocateFilersDialog.h"
#include "TaxFormWindow.h"
#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/ui/PasswordPromptDialog.h"
#include "datastore/ui/SetPasswordDialog.h"
#include "db/Database.h"
#include "db/EngineError.h"
#include "db/Query.h"
#include "db/SqlSupport.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "platform/Sound.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>
#include <optional>
#include <utility>

namespace {

constexpr int UspsLookupAddress = 141;

// The pointer shape of a command, put back however the command ends.

// The data module's client cursor on the window's client.
Table& locateClient(TQYDM* dm, const QString& clientId)
{
    if (!dm || !dm->Client.isActive() || !Database::isValidClientId(clientId))
        ShowError(QStringLiteral("Unexpected error locating client ") + clientId);
    dm->Client.setIndexName(QStringLiteral("CLIENT"));
    if (!dm->Client.findKey({clientId}))
        ShowError(QStringLiteral("Unexpected error locating client ") + clientId);
    return dm->Client;
}

void writeClientField(Table& client, const QString& field, const QString& value)
{
    // A row left in edit by a failed post is cancelled, so the data module's cursor stays usable.
    const auto cancel = qScopeGuard([&client] {
        try {
            if (client.state() == TableState::Edit)
                client.cancel();
        } catch (const std::exception&) {
            // Nothing more can be done while unwinding.
        }
    });
    client.edit();
    client.fieldByName(field).setAsString(value);
    client.post();
}

// A return table of some client: a return type's table code followed by a valid client id.
// The form-type index, or -1 for any other table.
int returnTableType(const QString& tableName)
{
    if (tableName.size() <= 4 || !Database::isValidName(tableName) ||
        !Database::isValidClientId(tableName.mid(4)))
        return -1;
    const int formType = FormTypeIndexOfTableCode(tableName.left(4));
    return formType >= 0 && formType < ReturnTypeCount ? formType : -1;
}

// Whether this station may see a client's returns of one type: the forms' passwords are
// blank, were given in this run, or are the database password, which is never asked for.
class FilerAccess
{
public:
    FilerAccess(Database& db, QString clientTable, TqyMain* main)
        : m_db(db), m_clientTable(std::move(clientTable)), m_main(main)
    {
    }

    bool allowed(const QString& clientId, int formType)
    {
        const QString key = clientId + QLatin1Char('/') + QString::number(formType);
        auto known = m_known.constFind(key);
        if (known != m_known.constEnd())
            return *known;
        bool allowed = passwordGiven(clientId, formType);
        if (allowed)
            if (const TFormDescriptor* descriptor = FormDescriptorOf(formType))
                if (descriptor->alsoPasswordOf >= 0)
                    allowed = passwordGiven(clientId, descriptor->alsoPasswordOf);
        m_known.insert(key, allowed);
        return allowed;
    }

private:
    bool passwordGiven(const QString& clientId, int formType)
    {
        if (ctx().acceptedPasswords.accepted(clientId, formType))
            return true;
        const QString field = Client_f::FormPasswordField(formType);
        if (field.isEmpty())
            return false;
        try {
            Query query(m_db, QStringLiteral("SELECT ") + dbsql::quoted(field) +
                                  QStringLiteral(" FROM ") + dbsql::quoted(m_clientTable) +
                                  QStringLiteral(" WHERE \"Id\" = ?"));
            query.bindValue(0, clientId);
            query.exec();
            const QString stored = query.next() ? query.value(0).toString() : QString();
            return !PasswordHash::isProtected(stored) ||
                   PasswordHash::verify(ctx().prefs.DatabasePassword, stored);
        } catch (const EDBEngineError&) {
            // A password that cannot be read keeps the returns out of sight.
            return false;
        }
    }

    Database& m_db;
    QString m_clientTable;
    TqyMain* m_main;
    QHash<QString, bool> m_known;
};

struct FilerHit
{
    QString clientId;
    int counter = 0;
    QString tin;
};

// The non-void returns of one table issued to the TIN. The W-2c tables keep it as the SSN.
QList<FilerHit> nonVoidReturnsTo(Database& db, const QString& tableName, const QString& tin)
{
    const bool w2c = tableName.left(4) == FormTypeTableCode(ftW2C);
    const QString sql =
        w2c ? QStringLiteral("SELECT \"Id\", \"Counter\", 'SSN', \"SSN\" FROM ") +
                  dbsql::quoted(tableName) +
                  QStringLiteral(" WHERE \"SSN\" = ? AND \"Void\" = ? ORDER BY \"Counter\"")
            : QStringLiteral("SELECT \"Id\", \"Counter\", \"TINType\", \"TIN\" FROM ") +
                  dbsql::quoted(tableName) +
                  QStringLiteral(" WHERE \"TIN\" = ? AND \"Void\" = ? ORDER BY \"Counter\"");
    Query query(db, sql);
    query.bindValue(0, tin);
    query.bindValue(1, false);
    query.exec();
    QList<FilerHit> hits;
    while (query.next())
        hits.push_back(
            {query.value(0).toString().trimmed(), query.value(1).toInt(),
             FormatTIN(query.value(2).toString().trimmed(), query.value(3).toString(), false)});
    return hits;
}

// The look-up address of the string table ("host/path?name=%s&...") with the values put into
// its query in order, each percent-encoded.
QUrl uspsLookupUrl(const QString& pattern, const QStringList& values)
{
    const qsizetype slash = pattern.indexOf(QLatin1Char('/'));
    const QString host = slash < 0 ? pattern : pattern.left(slash);
    const QString rest = slash < 0 ? QString() : pattern.mid(slash);
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(mark < 0 ? rest : rest.left(mark), QUrl::StrictMode);
    if (mark < 0)
        return url;
    QUrlQuery query;
    int next = 0;
    for (const QString& pair : rest.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QString value = pair.section(QLatin1Char('='), 1);
        if (value == QLatin1String("%s"))
            value = next < values.size() ? values.at(next++) : QString();
        // Encoded here: the query would keep "+" and "%41" as they are.
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    url.setQuery(query);
    return url;
}

} // namespace

// --- per-form password -----------------------------------------------------------------------

void TTaxChild::SetPassword()
{
    const std::optional<QString> stored =
        AskNewPasswordHash(QStringLiteral("Enter Password for ") + formName());
    if (!stored)
        return;
    ScopedCursor hourglass;
    Table& client = locateClient(dataModule(), m_clientId);
    writeClientField(client, Descriptor().passwordField, *stored);
    SetPasswordProtected(PasswordHash::isProtected(*stored));
    // The user has just typed it: the filers list need not hide this client's returns.
    ctx().acceptedPasswords.accept(m_clientId, Descriptor().formType);
    ShowInfoAt(QStringLiteral("Password has been successfully recorded."));
}

void TTaxChild::ClearPassword()
{
    Sound::play(Sound::Kind::Default);
    const QString deletionPassword =
        locateClient(dataModule(), m_clientId)
            .fieldByName(QLatin1String(Client_f::DeletionPasswordField))
            .asString();
    RequirePassword(deletionPassword, formName() + QStringLiteral(": Clear Password"),
                    QStringLiteral(" (") + m_clientId + QStringLiteral(") Password required "));
    if (!ConfirmQuestion(QStringLiteral("Okay to clear this client's ") + formName() +
                         QStringLiteral(" password")))
        return;
    ScopedCursor hourglass;
    // The prompts let events run: the client cursor is found again before it is written.
    Table& client = locateClient(dataModule(), m_clientId);
    writeClientField(client, Descriptor().passwordField, QString());
    SetPasswordProtected(false);
    ShowInfoAt(QStringLiteral("Password has been successfully cleared."));
}

// --- filers of a TIN -------------------------------------------------------------------------

void TTaxChild::LocateFilers(const QString& tin)
{
    TQYDM* dm = dataModule();
    if (!dm || !dm->isConnected())
        return;
    TqyMain* main = mainWindow();
    shell().showBalloon(QString(), QString());
    if (tin.trimmed().isEmpty()) {
        shell().showBalloon(QStringLiteral("Search Error"),
                            QStringLiteral("A TIN has not been specified"));
        return;
    }

    TfmLocateFilers filers(main ? static_cast<QWidget*>(main) : this);
    filers.Clear();
    filers.SetTIN(tin);
    Database& db = dm->CurrentYear();
    {
        ScopedCursor hourglass;
        QStringList tables = db.tableNames();
        tables.sort(Qt::CaseInsensitive);
        FilerAccess access(db, dm->Client.tableName(), main);
        int hidden = 0;
        for (const QString& table : std::as_const(tables)) {
            const int formType = returnTableType(table);
            if (formType < 0)
                continue;
            QList<FilerHit> hits;
            try {
                hits = nonVoidReturnsTo(db, table, tin);
            } catch (const EDBEngineError&) {
                continue; // a table that cannot be read is passed over
            }
            if (hits.isEmpty())
                continue;
            if (!access.allowed(table.mid(4), formType)) {
                hidden += int(hits.size());
                continue;
            }
            for (const FilerHit& hit : std::as_const(hits))
                filers.AddRow(hit.clientId, table, hit.counter, hit.tin);
        }
        filers.SetHiddenCount(hidden);
    }
    runDialog(filers);
}

// --- address look-up -------------------------------------------------------------------------

void TTaxChild::VerifyAddressUsps(QObject* sender, const QString& street, const QString& street2,
                                  const QString& apartment, const QString& city,
                                  const QString& state, const QString& zip)
{
    Q_UNUSED(sender);
    ScopedCursor starting(Qt::BusyCursor);
    QString address1 = street2.trimmed();
    if (address1.isEmpty() && !apartment.trimmed().isEmpty())
        address1 = QStringLiteral("APT ") + apartment.trimmed();

    bool opened = false;
    const QUrl url =
        uspsLookupUrl(LoadStr(UspsLookupAddress), {address1, street, city, state, zip});
    if (url.isValid() && !url.host().isEmpty())
        opened = OpenWithDesktop(QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode));
    if (!opened)
        if (TqyMain* main = mainWindow())
            if (QAction* help = main->menuAction(QStringLiteral("muMainHelpUSPSClick")))
                help->trigger();
}
