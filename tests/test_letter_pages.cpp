// Every shipped letter kind made through Debian's Chromium with the longest values its fields
// allow, a signature on it: within the portal's limit at the first phase of the size ladder. The
// general kind makes the same file as a job that names no kind.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include <memory>

#include "form/validation.h"
#include "generate/page_camera.h"
#include "generate/pipeline.h"
#include "letters/letter_kind.h"
#include "platform/temp_space.h"
#include "setup/generation_setup.h"
#include "setup/job_builder.h"
#include "store/history_store.h"
#include "store/settings.h"
#include "support/files.h"
#include "support/form_entries.h"
#include "support/sample_signature.h"
#include "support/told.h"
#include "words/words.h"

using tulvex::letters::LetterKind;

namespace {

// Both binaries are named by absolute path; the same strings serve as data column, as key into
// cameras_ and as the one browser a camera may start.
const QString kChromium = QStringLiteral("/usr/bin/chromium");
const QString kHeadlessShell = QStringLiteral("/usr/bin/chromium-headless-shell");

}  // namespace

// Each test goes through make(), which turns a customer and a kind into a finished file. The home
// folder, the kinds, the signature and the browsers are set up once and shared by the rows, so the
// history file grows from row to row and the tests read their own records from its end.
class TestLetterPages : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    tulvex::AppServices services_;
    std::unique_ptr<tulvex::platform::TempSpace> temp_;
    // One browser of each binary kept ready for all its letters, as the window has it.
    std::map<QString, std::unique_ptr<tulvex::generate::PageCamera>> cameras_;
    // Filled once in initTestCase(). Requests hold pointers into this vector, so it must not be
    // changed while a letter is being made.
    std::vector<LetterKind> kinds_;
    QString signature_;
    // One fixed moment for the service clock, the request and the longest dates, so two runs with
    // equal input can give equal bytes.
    const QDateTime now_{QDate(2026, 3, 5), QTime(10, 0)};

    QString history() const { return services_.paths.history_file; }

    // Builds the job, then runs it with the camera kept for that browser. A job that cannot be
    // built comes back as an unexpected outcome with the refusal's own words, so callers check
    // made() alone and told() can print the reason.
    tulvex::generate::Outcome make(const tulvex::form::Customer& customer, const LetterKind* kind,
                                   const tulvex::form::ExtraValues& extras, const QString& folder,
                                   const QString& browser = kChromium)
    {
        QDir().mkpath(folder);
        tulvex::LetterSnapshot request;
        request.customer = customer;
        request.extras = extras;
        // A null kind becomes the first one listed. The comparison with the general letter
        // therefore rests on that kind standing first in kinds_.
        request.kind = kind != nullptr ? kind : &kinds_.front();
        request.signature_dir = services_.paths.sign_dir;
        request.signature_file = signature_;
        request.date_format = tulvex::form::kDefaultDateFormat;
        request.now = now_;
        auto built = tulvex::build_job(request, folder);
        if (const auto* problem = std::get_if<tulvex::JobProblem>(&built)) {
            const auto message = tulvex::words::explain(*problem, request);
            return tulvex::generate::Outcome::unexpected(QStringLiteral("refused: ") + message.title +
                                                         QStringLiteral(": ") + message.text);
        }
        // The index operator puts an empty pointer in the map at the first letter for a browser;
        // the block below fills it, and later letters find the same camera again.
        auto& camera = cameras_[browser];
        if (!camera) {
            const tulvex::store::Settings settings(services_.paths.cert_dir, services_.paths.sign_dir);
            tulvex::generate::PageCamera::Settings kept =
                tulvex::camera_settings(services_, settings, temp_->path());
            // Narrows the camera to the one binary under test, so no other browser can make the
            // letter in its place. The name is captured by copy because the function outlives the
            // argument.
            kept.browsers = [browser] { return QStringList{browser}; };
            camera = std::make_unique<tulvex::generate::PageCamera>(kept);
        }
        return tulvex::generate::run(std::get<tulvex::generate::Job>(built),
                                     tulvex::pipeline_context(services_, temp_->path(), camera.get()), {});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        services_.paths = tulvex::AppPaths::for_home(home_.path());
        services_.now = [this] { return now_; };
        services_.browser_timeout_ms = 60000;
        services_.fill_defaults();
        // Has to exist before the first make(), which hands its path to both the camera and the
        // pipeline.
        temp_ = std::make_unique<tulvex::platform::TempSpace>(QString());
        QVERIFY(temp_->valid());
        // A browser that is not installed stops the run here with one clear message. Qt Test runs
        // no test function after initTestCase() has failed.
        for (const QString& browser : {kChromium, kHeadlessShell})
            QVERIFY2(QFileInfo(browser).isExecutable(),
                     qPrintable(browser + QStringLiteral(" is needed (scripts/deps.sh installs it)")));
        kinds_ = tulvex::letters::list_kinds(tulvex::kind_folders(services_, tulvex::words::general_title()));
        signature_ = QDir(home_.path()).filePath(QStringLiteral("scan_20260305_101500.jpg"));
        QVERIFY(tulvex::testing::write_sample_signature(signature_));
    }

    // Lets go of the cameras while the temporary folder and the home they were set up with still
    // exist.
    void cleanupTestCase() { cameras_.clear(); }

    // Two browsers, four kinds and four relations give 32 rows, with names such as "chromium,
    // income, no relation".
    void shipped_kinds_with_their_longest_values_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("browser");
        // In each person's grammar: a chosen relation's words are not the pairs' length, and a wife's
        // caste letter names her father besides. Through Chromium and its headless shell, whose
        // Latin letters are drawn in another font.
        for (const QString& browser : {kChromium, kHeadlessShell})
            for (const char* id : {"general", "income", "residence", "caste"})
                for (const QString& relation :
                     {QString(), QStringLiteral("पुत्र"), QStringLiteral("पुत्री"), QStringLiteral("पत्नी")})
                    QTest::addRow("%s, %s, %s", qPrintable(QFileInfo(browser).fileName()), id,
                                  relation.isEmpty() ? "no relation" : qPrintable(relation))
                        << QString::fromLatin1(id) << relation << browser;
    }

    void shipped_kinds_with_their_longest_values()
    {
        QFETCH(QString, id);
        QFETCH(QString, relation);
        QFETCH(QString, browser);
        const LetterKind* kind = tulvex::letters::find_kind(kinds_, id);
        QVERIFY(kind != nullptr);
        QVERIFY2(kind->usable(), qPrintable(tulvex::testing::told(*kind)));
        // The longest values are put through the form's own check first, so the size measured
        // below belongs to a letter an operator could really ask for.
        const auto longest =
            tulvex::letters::longest_values(kind->fields, tulvex::form::kDefaultDateFormat, now_);
        QVERIFY(
            !tulvex::form::validate_extras(kind->fields, longest, {tulvex::form::kDefaultDateFormat, now_}));
        tulvex::form::Customer customer =
            tulvex::letters::longest_customer(tulvex::form::kDefaultDateFormat, now_);
        customer.relation = relation;
        // The folder is named after the kind alone, so the eight rows of one kind write into the
        // same one.
        const auto outcome =
            make(customer, kind, longest, QDir(home_.path()).filePath(QStringLiteral("out-") + id), browser);
        QVERIFY2(outcome.made(), qPrintable(tulvex::testing::told(outcome)));
        const auto& made = *outcome.made();
        // Logged before the size checks, so the figures are in the output even when one of them
        // fails.
        qInfo("%s, %s, %s: %lld bytes, phase %d, %d px, quality %d", qPrintable(browser), qPrintable(id),
              qPrintable(relation), static_cast<long long>(made.bytes), made.chosen.phase, made.chosen.width,
              made.chosen.quality);
        QVERIFY(made.fits);
        // 97280 is 95 times 1024. The number is written out here besides the pipeline's own
        // verdict in fits, so the two have to agree.
        QVERIFY(made.bytes <= 97280);
        QCOMPARE(made.chosen.phase, 1);
        QCOMPARE(QFileInfo(made.path).size(), made.bytes);
        // The newest record is the last one, and it is this row's. The check for an empty list
        // must come first, since back() on an empty vector is undefined.
        const auto records = tulvex::store::load_history(history());
        QVERIFY(!records.empty());
        // The general letter's records stay without a kind.
        QCOMPARE(QString::fromStdString(records.back().value("kind", "")),
                 id == tulvex::letters::kGeneralKind ? QString() : id);
    }

    void general_kind_makes_the_letter_of_a_job_without_kind()
    {
        const LetterKind* general = tulvex::letters::find_kind(kinds_, tulvex::letters::kGeneralKind);
        QVERIFY(general != nullptr);
        const tulvex::form::Customer customer = tulvex::testing::sample_customer();
        // Customer, clock, signature and browser are the same for both letters; they differ in the
        // kind given, the stray value and the folder.
        const auto plain = make(customer, nullptr, {}, QDir(home_.path()).filePath(QStringLiteral("plain")));
        // Values left over from another kind do not reach the general letter.
        const auto chosen = make(customer, general, {{QStringLiteral("caste"), QStringLiteral("कुर्मी")}},
                                 QDir(home_.path()).filePath(QStringLiteral("general")));
        QVERIFY(plain.made() && chosen.made());
        QCOMPARE(tulvex::testing::read_bytes(chosen.made()->path),
                 tulvex::testing::read_bytes(plain.made()->path));
        const auto records = tulvex::store::load_history(history());
        // Guards the loop below: the size is unsigned, so with one record the subtraction of 2
        // would wrap round to a huge index.
        QVERIFY(records.size() >= 2);
        // The general letter's record keeps the members it always had.
        for (std::size_t i = records.size() - 2; i < records.size(); ++i) {
            QVERIFY(!records[i].contains("kind"));
            // The exact count catches a new member under whatever name, where the line above
            // catches "kind" alone.
            QCOMPARE(records[i].size(), std::size_t{5});
        }
    }
};

QTEST_MAIN(TestLetterPages)
#include "test_letter_pages.moc"
