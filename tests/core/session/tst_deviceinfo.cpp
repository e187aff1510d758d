/*
 * Checks the rules that device records, firmware versions and a P2P configuration follow, mostly
 * by running tables of inputs against expected results. Device cases build a record from four
 * fields and then query it, while the free functions are called directly with model codes or
 * version strings. The tables lean on one another: the hardware class of a model code explains
 * which minimum firmware its rows expect, and the version ordering explains which side of that
 * minimum a version falls on. The P2P cases use rates of 0 and 100 so that their outcomes are
 * certain.
 */
#include <QTest>

#include "session/DeviceInfo.h"

namespace {

// Fields not passed in, such as uid and hasPincode, keep the defaults that newRecordIsEmpty
// checks. Leaving out the last two arguments gives category 0, which canOperate expects to be
// operable even with accessRight 0.
STRU_DEVICE_INFO device(int source, const QString& model, int category = 0, int accessRight = 0) {
    STRU_DEVICE_INFO info;
    info.source = source;
    info.model = model;
    info.category = category;
    info.accessRight = accessRight;
    return info;
}

}  // namespace

// Qt Test runs a private slot once per row when a slot of the same name plus _data exists. QFETCH
// and QTEST look columns up by name and type at run time, so a column changed in one slot but not
// in its partner still compiles and only fails when the test runs.
class TestDeviceInfo : public QObject {
    Q_OBJECT

private slots:
    void newRecordIsEmpty() {
        // A const object without an initializer compiles only if the type sets up its own members,
        // so this line also guards the defaults of the int and bool fields.
        const STRU_DEVICE_INFO info;
        QVERIFY(info.uid.isEmpty() && info.name.isEmpty() && info.credential.isEmpty() && info.model.isEmpty() &&
                info.did.isEmpty() && info.partnerP2PId.isEmpty() && info.p2pId.isEmpty());
        QCOMPARE(info.source, 0);
        QCOMPARE(info.category, 0);
        QCOMPARE(info.accessRight, 0);
        QVERIFY(!info.hasPincode);
    }

    void modelPredicates_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("model36");
        QTest::addColumn<bool>("ptz");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<bool>("cloudSpeed");
        QTest::addColumn<bool>("alertFilter");
        QTest::addColumn<bool>("supported");

        // source, model, 36, ptz, sd speed, cloud speed, alert filter, supported
        QTest::newRow("1") << 0 << "1" << false << false << false << false << false << true;
        QTest::newRow("2") << 0 << "2" << false << false << false << false << false << true;
        QTest::newRow("3") << 0 << "3" << false << true << false << false << false << true;
        QTest::newRow("4") << 0 << "4" << false << false << false << false << false << true;
        QTest::newRow("5") << 0 << "5" << false << true << false << false << false << true;
        QTest::newRow("6") << 0 << "6" << false << false << false << false << false << true;
        QTest::newRow("7") << 0 << "7" << false << false << false << false << false << true;
        QTest::newRow("8") << 0 << "8" << false << false << false << false << false << false;
        QTest::newRow("9") << 0 << "9" << false << false << false << false << false << true;
        QTest::newRow("10") << 0 << "10" << false << false << false << false << false << false;
        QTest::newRow("11") << 0 << "11" << false << false << false << false << false << false;
        QTest::newRow("12") << 0 << "12" << false << true << true << true << true << true;
        QTest::newRow("13") << 0 << "13" << false << false << false << false << false << true;
        QTest::newRow("14") << 0 << "14" << false << true << false << false << false << true;
        // PTZ and the two speed controls are independent: 14 has PTZ without speed control, 15 has
        // both speed controls without PTZ, and 17 has cloud speed without SD speed.
        QTest::newRow("15") << 0 << "15" << false << false << true << true << false << true;
        QTest::newRow("16") << 0 << "16" << false << false << false << false << false << false;
        QTest::newRow("17") << 0 << "17" << false << true << false << true << false << true;
        QTest::newRow("18") << 0 << "18" << false << true << true << true << true << true;
        // Model 36 is recognised by its own predicate and is still absent from the supported list.
        QTest::newRow("36") << 0 << "36" << true << false << false << false << false << false;
        // Codes are matched as exact text: "012" and " 12" would both convert to the number 12,
        // yet neither gets any of its features.
        QTest::newRow("leading zero") << 0 << "012" << false << false << false << false << false << false;
        QTest::newRow("leading space") << 0 << " 12" << false << false << false << false << false << false;
        // Source 1 switches off each predicate that source 0 grants to the same code, so "12"
        // loses PTZ, speed control and the alert filter.
        QTest::newRow("partner 12") << 1 << "12" << false << false << false << false << false << true;
        QTest::newRow("partner 36") << 1 << "36" << false << false << false << false << false << false;
        QTest::newRow("partner v1") << 1 << "tallow.camera.v1" << false << false << false << false << false << false;
    }

    void modelPredicates() {
        QFETCH(int, source);
        QFETCH(QString, model);
        const STRU_DEVICE_INFO info = device(source, model);
        QTEST(info.IsOwnModel36(), "model36");
        QTEST(info.IsPTZModel(), "ptz");
        // Checked against the same column as IsPTZModel, so the two must agree for each row.
        QTEST(info.SupportPTZ(), "ptz");
        QTEST(info.SupportSpeedControl(), "speed");
        QTEST(info.SupportCloudSpeedControl(), "cloudSpeed");
        QTEST(info.SupportAlertTypeFilter(), "alertFilter");
        // The supported-model list looks at the code only, whatever the source.
        QTEST(globalIsSupportedDeviceModel(model), "supported");
    }

    void hardwareClass_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("hardwareClass");
        // Pairs of model code and expected class. Class 0 is both the class of model 1 and the
        // fallback for codes without one, including 0, -1 and 99, so a result of 0 does not show
        // that the model is known.
        const QList<QPair<int, int>> table = {
            {1, 0},  {2, 1},   {3, 2},   {4, 6},   {5, 3},  {6, 7},   {7, 8},   {8, 0},  {9, 4}, {10, 0}, {11, 0},
            {12, 9}, {13, 10}, {14, 13}, {15, 13}, {16, 0}, {17, 11}, {18, 12}, {36, 0}, {0, 0}, {-1, 0}, {99, 0}};
        for (const auto& row : table) {
            QTest::addRow("%d", row.first) << row.first << row.second;
        }
    }

    void hardwareClass() {
        QFETCH(int, model);
        QTEST(globalGetDeviceHardwareClass(model), "hardwareClass");
    }

    void canOperate_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("accessRight");
        QTest::addColumn<bool>("canOperate");
        // Category 0 needs no access right.
        QTest::newRow("own") << 0 << 0 << true;
        // Category 1 passes from right 2 upwards; rights 0 and 1 are refused.
        QTest::newRow("shared, right 2") << 1 << 2 << true;
        QTest::newRow("shared, right 3") << 1 << 3 << true;
        QTest::newRow("shared, right 1") << 1 << 1 << false;
        QTest::newRow("shared, right 0") << 1 << 0 << false;
        // A right that is enough for category 1 does not help category 2.
        QTest::newRow("category 2, right 2") << 2 << 2 << false;
    }

    void canOperate() {
        QFETCH(int, category);
        QFETCH(int, accessRight);
        QTEST(device(0, "12", category, accessRight).CanOperate(), "canOperate");
        // The source plays no part.
        QTEST(device(1, "tallow.camera.v1", category, accessRight).CanOperate(), "canOperate");
    }

    void firmwareBelowMinimum_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("below");

        // The minimum itself is accepted, so the comparison is strictly "less than".
        QTest::newRow("class 0, equal") << 0 << "1"
                                        << "1.8.7.0A_201702081101" << false;
        QTest::newRow("class 0, older build date") << 0 << "1"
                                                   << "1.8.7.0A_201602081101" << true;
        // Text order: "_" sorts after the letters, so a version without a letter is not below one with it.
        QTest::newRow("class 0, no letter, later date") << 0 << "1"
                                                        << "1.8.7.0_201801011200" << false;
        QTest::newRow("class 0, no letter, earlier date") << 0 << "1"
                                                          << "1.8.7.0_201601011200" << false;
        QTest::newRow("class 2, no letter, later date") << 0 << "3"
                                                        << "1.9.1.0_201801011200" << false;
        QTest::newRow("partner v1, no letter") << 1 << "tallow.camera.v1"
                                               << "1.8.7.0_201801011200" << false;
        QTest::newRow("class 0, newer letter") << 0 << "1"
                                               << "1.8.7.0B_201601010000" << false;
        // The numeric parts decide before the date is reached: 6 is less than 7, so the late date
        // does not help.
        QTest::newRow("class 0, 1.8.6") << 0 << "1"
                                        << "1.8.6.9Z_209912312359" << true;
        QTest::newRow("class 0, 1.10 is above 1.8") << 0 << "1"
                                                    << "1.10.0" << false;
        QTest::newRow("class 0, 2.0") << 0 << "1"
                                      << "2.0" << false;
        // A version that is only a prefix of the minimum sorts before it, and an empty version
        // does so too.
        QTest::newRow("class 0, prefix") << 0 << "1"
                                         << "1.8.7" << true;
        QTest::newRow("class 0, empty") << 0 << "1"
                                        << "" << true;
        // An unlisted number falls back to class 0 and so inherits that class's minimum; "1.8" is
        // a prefix of it and counts as below.
        QTest::newRow("unknown model is class 0") << 0 << "99"
                                                  << "1.8" << true;
        QTest::newRow("class 1, equal") << 0 << "2"
                                        << "2.1.1_20161111195700" << false;
        QTest::newRow("class 1, 2.1.0") << 0 << "2"
                                        << "2.1.0_20191111195700" << true;
        QTest::newRow("class 1, 2.10.0") << 0 << "2"
                                         << "2.10.0" << false;
        QTest::newRow("class 1, empty") << 0 << "2"
                                        << "" << true;
        QTest::newRow("class 2, equal") << 0 << "3"
                                        << "1.9.1.0G_201701161401" << false;
        // F sorts before G, so the later build date is never compared.
        QTest::newRow("class 2, letter F") << 0 << "3"
                                           << "1.9.1.0F_201801161401" << true;
        QTest::newRow("class 2, 1.10.1") << 0 << "3"
                                         << "1.10.1.0A_201601010000" << false;
        QTest::newRow("class 2, empty") << 0 << "3"
                                        << "" << true;
        // Model 12 maps to class 9. Without a minimum, even an empty version is not below.
        QTest::newRow("model 12 has no minimum") << 0 << "12"
                                                 << "" << false;
        // A code that is not a number does not get the class 0 fallback that 99 gets.
        QTest::newRow("model abc") << 0 << "abc"
                                   << "" << false;
        QTest::newRow("partner vz1") << 1 << "tallow.camera.vz1"
                                     << "0.1" << false;
        // This partner model is held to the same minimum as class 0: the version differs from it
        // only in the date, 2016 against 2017.
        QTest::newRow("partner v1 below") << 1 << "tallow.camera.v1"
                                          << "1.8.7.0A_201602081101" << true;
        QTest::newRow("partner v1 above") << 1 << "tallow.camera.v1"
                                          << "1.9" << false;
    }

    void firmwareBelowMinimum() {
        QFETCH(int, source);
        QFETCH(QString, model);
        QFETCH(QString, version);
        QTEST(device(source, model).IsFirmwareBelowMinimum(version), "below");
    }

    void compareFirmwareVersion_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("result");
        // Digit runs compare as numbers, 10 against 8; plain text order would put "1.10" first.
        QTest::newRow("1.10 > 1.8") << "1.10"
                                    << "1.8" << 1;
        QTest::newRow("1.8 < 1.10") << "1.8"
                                    << "1.10" << -1;
        QTest::newRow("equal") << "1.8.7.0A_201702081101"
                               << "1.8.7.0A_201702081101" << 0;
        // Runs of equal value fall back to text, where "0" sorts before "8", so 0 is returned only
        // for identical strings.
        QTest::newRow("equal-value runs by text") << "1.08"
                                                  << "1.8" << -1;
        QTest::newRow("runs of different length") << "1.8.7"
                                                  << "1.87" << -1;
        // The whole run 10 is compared with 1 before the letter is looked at. Character by
        // character, "0" against "a" would give -1.
        QTest::newRow("run against a letter") << "1.10"
                                              << "1.1a" << 1;
        QTest::newRow("prefix sorts first") << "1.8"
                                            << "1.8.0" << -1;
        // Both runs are too large for a 64-bit integer, so the comparison must not depend on
        // converting them.
        QTest::newRow("long numbers") << "1.99999999999999999999"
                                      << "1.100000000000000000000" << -1;
        QTest::newRow("suffix") << "1.8.7.0B"
                                << "1.8.7.0A" << 1;
        QTest::newRow("date") << "2.1.1_20161111195700"
                              << "2.1.1_20161111195659" << 1;
        QTest::newRow("text order across the date") << "1.8.7.0_201601010000"
                                                    << "1.8.7.0A_201702081101" << 1;
        QTest::newRow("no date") << "2.1.1"
                                 << "2.1.1_20161111195700" << -1;
    }

    void compareFirmwareVersion() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QTEST(globalCompareFirmwareVersion(left, right), "result");
    }

    void p2pConfigUnfilledIsNotValid() {
        const STRU_APP_P2P_CONFIG config;
        QVERIFY(!config.valid);
        QCOMPARE(config.normal_rate, 0);
        QCOMPARE(config.peak_rate, 0);
        QVERIFY(config.peak_periods.isEmpty());
        // While valid is false, kinds 0 to 4 are all refused.
        for (int kind = 0; kind < 5; ++kind) {
            QVERIFY(!config.Decide(kind));
        }
    }

    void p2pConfigDecide() {
        STRU_APP_P2P_CONFIG config;
        config.valid = true;
        // No period, rates at the bounds: the draws are certain.
        config.normal_rate = 100;
        QVERIFY(config.Decide(1));
        QVERIFY(config.Decide(3));
        // Kind 2 is refused even at a normal rate of 100.
        QVERIFY(!config.Decide(2));
        config.normal_rate = 0;
        QVERIFY(!config.Decide(1));
        QVERIFY(!config.Decide(3));

        // A period around now (it runs across midnight when now is within an hour of it).
        const QTime now = QTime::currentTime();
        // addSecs wraps at midnight: at 23:30 the period is 22:30 to 00:30, with a start later
        // than its end. The hour on each side keeps the current time inside it while the checks
        // run.
        config.peak_periods.append({now.addSecs(-3600), now.addSecs(3600)});
        config.peak_rate = 100;
        // normal_rate is still 0 here, so these passes come from peak_rate.
        QVERIFY(config.Decide(1));
        QVERIFY(config.Decide(3));
        config.peak_rate = 0;
        config.normal_rate = 100;
        // Inside the period kind 3 follows peak_rate alone, while kind 1 still passes on a normal
        // rate of 100.
        QVERIFY(config.Decide(1));
        QVERIFY(!config.Decide(3));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it
// supplies the meta-object code that a Q_OBJECT class defined in a .cpp file needs to link.
QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_deviceinfo.moc"
