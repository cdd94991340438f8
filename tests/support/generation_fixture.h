#pragma once

// What the generation tests share: stand-in browser scripts, a customer typed into the form, a
// scanned signature on the card, and where to look for what a generation left or showed.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "support/app_fixture.h"
#include "support/fake_dialogs.h"

namespace tulvex::testing {

inline const QString kChromium = QStringLiteral("/usr/bin/chromium");
inline const QString kRenderFailed = QStringLiteral("रेंडरिंग विफल");

// A stand-in browser of the command line alone: a shell script that ends at once when asked to
// speak DevTools on a pipe, and otherwise records its arguments, then acts out `behaviour` with
// $shot set to the --screenshot= path and $fixture to a real PNG.
QString write_browser(const QString& folder, const QString& name, const QString& behaviour,
                      const QString& fixture, bool executable = true);
// The argument lists a stand-in browser was run with on the command line, one text per run.
QStringList runs_of(const QString& browser);
// How often it was started to be driven over DevTools (and ended at once).
int pipe_attempts_of(const QString& browser);

class GenerationFixture : public AppFixture {
protected:
    QTemporaryDir tmp_;  // the system temporary folder of the test, to look for profile folders
    QStringList browsers_;
    QString template_path_;
    QString fixture_;  // a page picture the stand-in browsers hand back

    // From initTestCase(), init() and cleanup().
    void set_up_suite();
    void set_up_case();
    void tear_down_case() { close_app(); }

    // The application with the sample customer typed in, embedding off. The time-out is generous,
    // as every wait ends on the browser's end; a test of the time-out itself gives a short one.
    void start(int browser_timeout_ms = 60000);
    // A scanned signature in the signature folder, made the card's signature as a finished scan does.
    void put_signature();
    // Whatever a generation left: in the run's private folder, or (as earlier versions did)
    // among the signatures.
    QStringList leftovers() const;
    QStringList outputs() const;
    const FakeDialogs::Shown* shown(const QString& title) const;
    QWidget* preview_window() const;
};

}  // namespace tulvex::testing
