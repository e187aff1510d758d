// The account's photo beside the navigation column, from the moment the main frame first paints after a
// typed sign-in: the real main window against the simulated service, a new window for each row (its main
// frame not built yet, as at a program's first sign-in). An account without a photo, or whose photo cannot
// be fetched, shows the built-in picture at once; so does one that signs in after another account signed
// out; an account with a photo shows it once it has arrived.

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include "E2EClient.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "HttpIdle.h"
#include "session/QZUserInfoMgr.h"

namespace {

struct Account {
    const char* szEmail;
    const char* szPassword;
    qint64 i64UserId;
};

const Account kWithPhoto{kSimEmail, kSimPassword, 1000001};
const Account kWithoutPhoto{"second@lumadesk.test", "Second-2026", 1000002};
// Its photo address answers 404.
const Account kPhotoMissing{"third@lumadesk.test", "Third-2026", 1000003};

QImage Comparable(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage BuiltInPhoto() {
    return Comparable(globalGetRoundPixmap(QPixmap(QStringLiteral(":/QZClient/Resources/userphoto_52.png")), 52));
}

QImage ServedPhoto() {
    const QImage served(QFINDTESTDATA("../../sim/service/fixtures/media/user_photo.png"));
    return Comparable(globalGetRoundPixmap(QPixmap::fromImage(served), 52));
}

}  // namespace

Q_DECLARE_METATYPE(QList<const Account*>)

class TestUserPhotoE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;
    // The photo label's picture at its first paint after the watch began; null until then.
    bool m_bWatchPaint = false;
    QImage m_firstPainted;

    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        auto* pLabel = qobject_cast<QLabel*>(pObject);
        if (m_bWatchPaint && pEvent->type() == QEvent::Paint && pLabel &&
            pLabel->objectName() == QLatin1String("label_photo")) {
            m_bWatchPaint = false;
            m_firstPainted = Comparable(pLabel->pixmap());
        }
        return QObject::eventFilter(pObject, pEvent);
    }

    QLabel* Photo() { return globalRequireLoginChild<QLabel>(m_pClient, "label_photo"); }

    // Signs the account in by typing, and waits for the photo label's first paint on the main frame.
    void SignIn(const Account& account) {
        m_firstPainted = QImage();
        m_bWatchPaint = true;
        QVERIFY(globalSignInE2E(m_pClient, account.szEmail, account.szPassword, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(!m_bWatchPaint, 10000);
        QCOMPARE(CQZUserInfoMgr::GetInstance()->GetUserInfo().userid, account.i64UserId);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(m_sim.DropSignInAdvert());
        QJsonArray accounts = m_sim.Section("accounts").toArray();
        accounts.append(globalSecondSimAccount(accounts, kWithoutPhoto.i64UserId, kWithoutPhoto.szEmail,
                                               kWithoutPhoto.szPassword));
        QJsonObject missing =
            globalSecondSimAccount(accounts, kPhotoMissing.i64UserId, kPhotoMissing.szEmail, kPhotoMissing.szPassword);
        missing["img"] = "{base}/media/no_such_photo.png";
        accounts.append(missing);
        QVERIFY(m_sim.SetSection("accounts", accounts));
        QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
        globalPrepareE2EClient();
        qApp->installEventFilter(this);
    }

    void init() {
        // No photo kept from an earlier run.
        for (const Account* pAccount : {&kWithPhoto, &kWithoutPhoto, &kPhotoMissing}) {
            QFile::remove(QStringLiteral("%1%2.png")
                              .arg(globalGetUserPhotoDir(QStringLiteral("qz")))
                              .arg(pAccount->i64UserId));
        }
        QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
    }

    void cleanup() {
        if (m_pClient && m_pClient->IsMainPage() == 1) {
            m_pClient->Logout();
        }
        globalStopE2EClient(m_pClient);
    }

    void cleanupTestCase() { qApp->removeEventFilter(this); }

    // The accounts signed in one after the other (each signed out before the next); the last one's
    // photo is checked at the main frame's first paint and once the service has answered for it.
    void photoFromFirstPaint_data() {
        QTest::addColumn<QList<const Account*>>("accounts");
        QTest::addColumn<bool>("bHasPhoto");
        QTest::newRow("no photo") << QList<const Account*>{&kWithoutPhoto} << false;
        QTest::newRow("photo not found") << QList<const Account*>{&kPhotoMissing} << false;
        QTest::newRow("no photo after one with a photo") << QList<const Account*>{&kWithPhoto, &kWithoutPhoto} << false;
        QTest::newRow("photo after one without") << QList<const Account*>{&kWithoutPhoto, &kWithPhoto} << true;
    }

    void photoFromFirstPaint() {
        QFETCH(QList<const Account*>, accounts);
        QFETCH(bool, bHasPhoto);
        for (qsizetype i = 0; i + 1 < accounts.size(); ++i) {
            SignIn(*accounts[i]);
            if (accounts[i] == &kWithPhoto) {
                QTRY_COMPARE_WITH_TIMEOUT(Comparable(Photo()->pixmap()), ServedPhoto(), 15000);
            }
            m_pClient->Logout();
        }
        SignIn(*accounts.last());
        // Until a photo has arrived, the built-in picture shows; never an empty circle.
        const QString strPainted = QStringLiteral("first painted %1x%2, %3")
                                       .arg(m_firstPainted.width())
                                       .arg(m_firstPainted.height())
                                       .arg(m_firstPainted.isNull() ? "nothing" : "another picture");
        QVERIFY2(m_firstPainted == BuiltInPhoto() || (bHasPhoto && m_firstPainted == ServedPhoto()),
                 qPrintable(strPainted));
        if (bHasPhoto) {
            QTRY_COMPARE_WITH_TIMEOUT(Comparable(Photo()->pixmap()), ServedPhoto(), 15000);
            return;
        }
        // The photo's request (the failed one included) has been answered and handled.
        QVERIFY(globalWaitHttpIdle(15000));
        if (accounts.last() == &kPhotoMissing) {
            QVERIFY(!m_sim.Requests("/media/no_such_photo.png").isEmpty());
        }
        QCOMPARE(Comparable(Photo()->pixmap()), BuiltInPhoto());
    }
};

QTEST_MAIN(TestUserPhotoE2E)
#include "tst_userphoto_e2e.moc"
