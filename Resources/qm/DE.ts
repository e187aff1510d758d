<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CCameraShowCloudStorageControl</name>
    <message>
        <source>%1 hrs %2 mins %3 secs video has been selected</source>
        <translation>%1 Std. %2 Min. %3 Sek. Video ausgewählt</translation>
    </message>
    <message>
        <source>Please reset your delete window in 1 hour</source>
        <translation>Bitte wählen Sie einen Löschzeitraum von höchstens 1 Stunde</translation>
    </message>
    <message>
        <source>The most recent 1 hour of footage cannot be deleted</source>
        <translation>Aufnahmen der letzten Stunde können nicht gelöscht werden</translation>
    </message>
    <message>
        <source>The time period you selected contains no videos
Please reselect and try again</source>
        <translation>Im gewählten Zeitraum gibt es keine Videos
Bitte einen anderen Zeitraum wählen</translation>
    </message>
    <message>
        <source>Please reset your download window in 1 hour</source>
        <translation>Bitte wählen Sie einen Downloadzeitraum von höchstens 1 Stunde</translation>
    </message>
    <message>
        <source>Are you sure you wish to
delete the selected videos?</source>
        <translation>Möchten Sie die ausgewählten
Videos wirklich löschen?</translation>
    </message>
    <message>
        <source>Time line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupItem</name>
    <message>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Verbindung nicht möglich</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>Nicht unterstützt</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Sichere Verbindung wird aufgebaut …</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Live</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupItemBottomPanel</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Schwenksteuerung</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Please use the keyboard to control</source>
        <translation>Bitte mit den Pfeiltasten steuern</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupTopHelp</name>
    <message>
        <source>Show the top bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide the top bar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicCloudStorage</name>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>Current service has expired.Renew immediately</source>
        <translation>Der aktuelle Dienst ist abgelaufen. Jetzt verlängern</translation>
    </message>
    <message>
        <source>%1 days left on Nimbo Cloud</source>
        <translation>Noch %1 Tage Nimbo Cloud</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1/%2 No videos uploaded</source>
        <translation>%1/%2 Keine Videos hochgeladen</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 Std. %4 Min. Video gespeichert</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>Nicht gekauft</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In Verwendung</translation>
    </message>
    <message>
        <source>Media libraries missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicGroupItem</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>Ton konnte nicht eingeschaltet werden</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>Autorisierung fehlgeschlagen.
Wenn Sie bereits die neueste Firmware installiert haben,
schalten Sie die Kamera aus und wieder ein.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Nicht autorisiert. Bitte aktualisieren Sie die Firmware.
Wenn die neueste Version bereits installiert ist,
schalten Sie die Kamera aus und wieder ein.</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Bewegungsverfolgung läuft</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Automatische Rundfahrt läuft</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicOne</name>
    <message>
        <source> Seconds</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>Ton konnte nicht eingeschaltet werden</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>Autorisierung fehlgeschlagen.
Wenn Sie bereits die neueste Firmware installiert haben,
schalten Sie die Kamera aus und wieder ein.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Nicht autorisiert. Bitte aktualisieren Sie die Firmware.
Wenn die neueste Version bereits installiert ist,
schalten Sie die Kamera aus und wieder ein.</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>microSD-Karte</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Bewegungsverfolgung läuft</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Automatische Rundfahrt läuft</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>No MicroSD Card</source>
        <translation>Keine microSD-Karte</translation>
    </message>
    <message>
        <source>No card detected</source>
        <translation>Keine Karte erkannt</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 Std. %4 Min. Video gespeichert</translation>
    </message>
    <message>
        <source>%1/%2 No video in the MicroSD card</source>
        <translation>%1/%2 Kein Video auf der microSD-Karte</translation>
    </message>
</context>
<context>
    <name>CCameraShowOne</name>
    <message>
        <source>Cloud Videos</source>
        <translation>Cloud-Videos</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>microSD-Karte</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Zurück zu Live</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Live-Fenster schließen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Foto aufnehmen</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Schwenksteuerung</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Verbindung nicht möglich</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>Nicht unterstützt</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Sichere Verbindung wird aufgebaut …</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>HD</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>Nicht mehr erinnern</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>Foto konnte nicht aufgenommen werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>Ihr Foto wurde gespeichert unter</translation>
    </message>
    <message>
        <source>Video recording failed</source>
        <translation>Videoaufnahme fehlgeschlagen</translation>
    </message>
    <message>
        <source>Your video has been saved to</source>
        <translation>Ihr Video wurde gespeichert unter</translation>
    </message>
    <message>
        <source>The video reaches 30 minute maximum record time and has been saved to</source>
        <translation>Das Video hat die Höchstdauer von 30 Minuten erreicht und wurde gespeichert unter</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>Aufnahme abgebrochen</translation>
    </message>
    <message>
        <source>You are recording a video. If you navigate away from this page, you will stop recording and the video will be saved. Do you want to leave this page?</source>
        <translation>Es läuft eine Videoaufnahme. Wenn Sie diese Seite verlassen, wird die Aufnahme beendet und das Video gespeichert. Möchten Sie die Seite verlassen?</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCameraShowSDCardControl</name>
    <message>
        <source>Time line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCloudStorageBuyScrollLeftRight</name>
    <message>
        <source>CCloudStorageBuyScrollLeftRight</source>
        <translation>CCloudStorageBuyScrollLeftRight</translation>
    </message>
    <message>
        <source>%1: previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCloudStorageDownloadMgr</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Kamera</translation>
    </message>
</context>
<context>
    <name>CCloudStorageWatchFailWidget</name>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Anfrage konnte nicht gesendet werden (%1)</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation type="unfinished">Datum neu wählen</translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished">oder</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation type="unfinished">Zurück zum Live-Video</translation>
    </message>
</context>
<context>
    <name>CDlgCloudStorageWatchLeadBuy</name>
    <message>
        <source>Renew</source>
        <translation>Verlängern</translation>
    </message>
    <message>
        <source>Cloud plan renewal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Waiting for download</source>
        <translation>Wartet auf Download</translation>
    </message>
    <message>
        <source>Download in progress</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>Download complete</source>
        <translation>Download abgeschlossen</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished">Abbrechen</translation>
    </message>
    <message>
        <source>Retry the download of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the folder of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowDevice</name>
    <message>
        <source>CListWidgetItemShowDevice</source>
        <translation>CListWidgetItemShowDevice</translation>
    </message>
    <message>
        <source>Edit group</source>
        <translation>Gruppe bearbeiten</translation>
    </message>
    <message>
        <source>Cancel group</source>
        <translation>Gruppe auflösen</translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More for %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowDeviceGroup</name>
    <message>
        <source>CListWidgetItemShowDeviceGroup</source>
        <translation>CListWidgetItemShowDeviceGroup</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLogicUpdate</name>
    <message>
        <source>The update cannot be saved on this computer.</source>
        <translation>Das Update kann auf diesem Computer nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Download failed, please try again</source>
        <translation>Download fehlgeschlagen, bitte erneut versuchen</translation>
    </message>
    <message>
        <source>The file was damaged and deleted</source>
        <translation>Die Datei war beschädigt und wurde gelöscht</translation>
    </message>
</context>
<context>
    <name>CMenuSelectCloudStoragePlaySpeed</name>
    <message>
        <source>32X</source>
        <translation>32x</translation>
    </message>
    <message>
        <source>16X</source>
        <translation>16x</translation>
    </message>
    <message>
        <source>8X</source>
        <translation>8x</translation>
    </message>
    <message>
        <source>4X</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>1X</source>
        <translation>1x</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMenuSelectSDCardPlaySpeed</name>
    <message>
        <source>8X</source>
        <translation>8x</translation>
    </message>
    <message>
        <source>4X</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>1X</source>
        <translation>1x</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMenuSelectVideoResolution</name>
    <message>
        <source>HD</source>
        <translation>HD</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished">Qualität</translation>
    </message>
</context>
<context>
    <name>CPBaseCameraStateMgr</name>
    <message>
        <source>This is as far as I can go!</source>
        <translation>Weiter geht es nicht!</translation>
    </message>
    <message>
        <source>Video quality will be lowered because the network is busy</source>
        <translation>Das Netzwerk ist ausgelastet, die Videoqualität wird verringert</translation>
    </message>
</context>
<context>
    <name>CPlaybackButtonWords</name>
    <message>
        <source>Rewind</source>
        <translation>Zurückspulen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>Vorspulen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
</context>
<context>
    <name>CQZCommonShowDlg</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CQZLoginOAuth</name>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Login with RW account</source>
        <translation>Mit RW-Konto anmelden</translation>
    </message>
    <message>
        <source>Login with Facebook account</source>
        <translation>Mit Facebook-Konto anmelden</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen …</translation>
    </message>
    <message>
        <source>Unable to load, please try again</source>
        <translation>Laden nicht möglich, bitte erneut versuchen</translation>
    </message>
</context>
<context>
    <name>CUIADMainTitle</name>
    <message>
        <source>Advertisement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIADPopupBase</name>
    <message>
        <source>Advertisement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUIAlertMsgListFilterSet</name>
    <message>
        <source>All Activities</source>
        <translation>Alle Aktivitäten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>Alle Kameras</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation type="unfinished">Aktivitäten filtern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Kameras</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation type="unfinished">Aktivitäten</translation>
    </message>
</context>
<context>
    <name>CUIBindDeviceMain</name>
    <message>
        <source>Make sure providing valid WiFi password</source>
        <translation>Prüfen Sie das WLAN-Passwort</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few second.</source>
        <translation>Halten Sie die Reset-Taste mit einer Nadel &lt;br/&gt;einige Sekunden gedrückt.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please wait 20 seconds&lt;br/&gt;until you hear&amp;quot; Waiting to connect&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bitte warten Sie 20 Sekunden,&lt;br/&gt;bis Sie „Warte auf Verbindung“ hören.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you did not hear anything, tap here</source>
        <translation>Wenn Sie nichts gehört haben, tippen Sie hier</translation>
    </message>
    <message>
        <source>I heard &quot;Waiting to connect&quot;</source>
        <translation>Ich habe „Warte auf Verbindung“ gehört</translation>
    </message>
    <message>
        <source>Please enter Wifi name</source>
        <translation>Bitte WLAN-Namen eingeben</translation>
    </message>
    <message>
        <source>Note: Please make sure your device supports 5G Wi-Fi.</source>
        <translation>Hinweis: Bitte prüfen Sie, ob Ihr Gerät 5-GHz-WLAN unterstützt.</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>Bitte Passwort eingeben</translation>
    </message>
    <message>
        <source>Tips: Place camera close to the router.</source>
        <translation>Tipp: Stellen Sie die Kamera in die Nähe des Routers.</translation>
    </message>
    <message>
        <source>Minimum network requirement</source>
        <translation>Mindestanforderungen an das Netzwerk</translation>
    </message>
    <message>
        <source>Please choose Wi-Fi</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Reset the camera</source>
        <translation>Kamera zurücksetzen</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few seconds.</source>
        <translation>Halten Sie die Reset-Taste mit einer Nadel &lt;br/&gt;einige Sekunden gedrückt.</translation>
    </message>
    <message>
        <source>Reset is successful</source>
        <translation>Zurücksetzen erfolgreich</translation>
    </message>
    <message>
        <source>QR code faces camera directly</source>
        <translation>QR-Code direkt vor die Kamera halten</translation>
    </message>
    <message>
        <source>Invalid QR Code</source>
        <translation>QR-Code ungültig</translation>
    </message>
    <message>
        <source>Press to refresh</source>
        <translation>Zum Aktualisieren drücken</translation>
    </message>
    <message>
        <source>If you hear &quot;QR Code scan is successful&quot;, please press next</source>
        <translation>Wenn Sie „QR-Code erfolgreich gescannt“ hören, drücken Sie auf Weiter</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Retrieving Pairing Status</source>
        <translation>Kopplungsstatus wird abgerufen</translation>
    </message>
    <message>
        <source>Pairing process takes about 1-2 minutes Please wait...</source>
        <translation>Die Kopplung dauert etwa 1–2 Minuten. Bitte warten …</translation>
    </message>
    <message>
        <source>I heard &quot;Wi-Fi password error&quot;</source>
        <translation>Ich habe „WLAN-Passwort falsch“ gehört</translation>
    </message>
    <message>
        <source>I heard &quot;Invaid QR code&quot;?</source>
        <translation>Ich habe „Ungültiger QR-Code“ gehört?</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Herzlichen Glückwunsch!</translation>
    </message>
    <message>
        <source>Camera name</source>
        <translation>Kameraname</translation>
    </message>
    <message>
        <source>Living room</source>
        <translation>Wohnzimmer</translation>
    </message>
    <message>
        <source>Bedroom</source>
        <translation>Schlafzimmer</translation>
    </message>
    <message>
        <source>Kitchen</source>
        <translation>Küche</translation>
    </message>
    <message>
        <source>Garden</source>
        <translation>Garten</translation>
    </message>
    <message>
        <source>Front door</source>
        <translation>Haustür</translation>
    </message>
    <message>
        <source>Patio</source>
        <translation>Terrasse</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Büro</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Abstellraum</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Fail to load
Please reset the camera</source>
        <translation>Laden fehlgeschlagen
Bitte setzen Sie die Kamera zurück</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Make sure connecting to non-5G WiFi bands, 
 and also providing valid WiFi password</source>
        <translation>Verwenden Sie kein 5-GHz-WLAN 
 und prüfen Sie das WLAN-Passwort</translation>
    </message>
    <message>
        <source>Type your password again.</source>
        <translation>Passwort erneut eingeben.</translation>
    </message>
    <message>
        <source>Weak WiFi signal, please move device or cell phone 
 closer to WiFi router, or try rebooting WiFi router</source>
        <translation>Schwaches WLAN-Signal. Bringen Sie das Gerät oder Smartphone 
 näher an den Router oder starten Sie den Router neu</translation>
    </message>
    <message>
        <source>Disable MAC address filtering or blacklist 
 disable AP isolation 
 disable invisible SSID</source>
        <translation>MAC-Adressfilter bzw. Sperrliste deaktivieren 
 AP-Isolation deaktivieren 
 versteckte SSID deaktivieren</translation>
    </message>
    <message>
        <source>A camera that has not been used for a while may need a firmware upgrade by hand:
%1</source>
        <translation>Eine Kamera, die länger nicht benutzt wurde, braucht eventuell ein manuelles Firmware-Update:
%1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR code for the camera</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIButtonSelectValidDate</name>
    <message>
        <source>Activity alerts will only be saved for 7 days</source>
        <translation>Aktivitätsmeldungen werden nur 7 Tage gespeichert</translation>
    </message>
    <message>
        <source>The date you selected is not in the storage time range</source>
        <translation>Das gewählte Datum liegt nicht im Speicherzeitraum</translation>
    </message>
    <message>
        <source>MMMM d, yyyy</source>
        <extracomment>The date a screen reader reads for a day of the calendar, as QDate::toString formats it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDate</name>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next month</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDateCloudStorage</name>
    <message>
        <source>Currently no subscriptions</source>
        <translation>Derzeit keine Abonnements</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>Abonnements</translation>
    </message>
    <message>
        <source>Payment date:%1</source>
        <translation>Zahlungsdatum: %1</translation>
    </message>
    <message>
        <source>Service valid: %1 - %2</source>
        <translation>Dienst gültig: %1 – %2</translation>
    </message>
    <message>
        <source>Nimbo Cloud Service subscription has expired</source>
        <translation>Ihr Nimbo Cloud-Abonnement ist abgelaufen</translation>
    </message>
    <message>
        <source>%1 days left on your service subscription</source>
        <translation>Ihr Abonnement läuft noch %1 Tage</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDatePopup</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
    <message>
        <source>Select date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDateSDCard</name>
    <message>
        <source>Select microSD card playback date</source>
        <translation>Wiedergabedatum der microSD-Karte wählen</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreate</name>
    <message>
        <source>Pick your cameras to view:</source>
        <translation>Kameras zum Ansehen auswählen:</translation>
    </message>
    <message>
        <source>Enter the group name</source>
        <translation>Gruppennamen eingeben</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>View up to %1 cameras simultaneously</source>
        <translation>Bis zu %1 Kameras gleichzeitig ansehen</translation>
    </message>
    <message>
        <source>Please enter group name</source>
        <translation>Bitte Gruppennamen eingeben</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation type="unfinished">Live-Gruppe</translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished">Suchen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreateSelectType</name>
    <message>
        <source>Choose your viewing preference</source>
        <translation>Ansicht wählen</translation>
    </message>
    <message>
        <source>4-Camera Feed</source>
        <translation>4 Kameras</translation>
    </message>
    <message>
        <source>9-Camera Feed</source>
        <translation>9 Kameras</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUICameraPTZDirection</name>
    <message>
        <source>Navigation Control</source>
        <translation type="unfinished">Schwenksteuerung</translation>
    </message>
    <message>
        <source>Turn up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICameraShowCloudStorageSelectTimeTip</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Time range</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICameraShowLocalRecordTip</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>The video has recorded %1:%2:%3</source>
        <translation>Aufgenommen: %1:%2:%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished">Aufnahme</translation>
    </message>
</context>
<context>
    <name>CUICameraShowMainWidget</name>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Live-Fenster schließen</translation>
    </message>
    <message>
        <source> Seconds</source>
        <translation> Sekunden</translation>
    </message>
</context>
<context>
    <name>CUICameraShowNotifyPauseVideo</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Remain on</source>
        <translation>Weiter ansehen</translation>
    </message>
    <message>
        <source>You have been inactive for 30 minutes. Do you wish to continue?(%1)</source>
        <translation>Sie waren 30 Minuten inaktiv. Möchten Sie weiter ansehen? (%1)</translation>
    </message>
    <message>
        <source>Inactivity notice</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICameraVideoShowCommonTip</name>
    <message>
        <source>Can&apos;t move any more</source>
        <translation>Weiter geht es nicht</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuy</name>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>Diese Kamera gehört nicht mehr zu Ihrem Konto</translation>
    </message>
    <message>
        <source>CUICloudStorageBuy</source>
        <translation>Cloud-Speicher kaufen</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>Laden fehlgeschlagen</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>Sie haben eine offene Bestellung: Bitte bezahlen Sie sie auf Ihrem Smartphone</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>Die Bestellung konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>Der Servicecode ist ungültig, bitte erneut versuchen</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>Der Status des Servicecodes konnte nicht abgerufen werden</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>Dienst dieses Codes: %1, %2 Tage fortlaufende Cloud-Aufzeichnung</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>Laufzeit: %3.%2.%1–%6.%5.%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>Servicecode einlösen?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>Die Anfrage konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>Ihre Zahlung ist noch nicht eingegangen. Wenn Sie bereits bezahlt haben, warten Sie bitte kurz oder wenden Sie sich an den Kundendienst.</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>Zahlung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished">Shop</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>CUICloudStorageBuyChargeUse</source>
        <translation>Servicecode einlösen</translation>
    </message>
    <message>
        <source>选择设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务码：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请输入18位服务码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务说明：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2、如您暂停使用云存储，服务时间不延长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看详情&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>兑换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragechargeusecodenotempty</source>
        <translation>Bitte geben Sie den Servicecode ein</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUseSuccess</name>
    <message>
        <source>服务码兑换成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>现在体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyCouponItem</name>
    <message>
        <source>无金额门槛</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupondiscountdes</source>
        <translation>Für %1 kaufen</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1 (%2 Tage fortlaufende Cloud-Aufzeichnung)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>Nur für diesen Tarif</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>Jeder Tarif</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>Für alle Tarife</translation>
    </message>
    <message>
        <source>%1/%2/%3-%4/%5/%6</source>
        <translation>%3.%2.%1–%6.%5.%4</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyMain</name>
    <message>
        <source>CUICloudStorageBuyMain</source>
        <translation>Cloud-Speicher kaufen</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>CUICloudStorageBuyProductConfirm</source>
        <translation>Bestellung bestätigen</translation>
    </message>
    <message>
        <source>优惠券：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合计：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmhasconpon</source>
        <translation>%1 Gutscheine verfügbar</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>Keine Gutscheine verfügbar</translation>
    </message>
    <message>
        <source>设备名称：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>购买服务：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstorageproductconfirmdevicename</source>
        <translation>Kamera: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>Dienst: %1, %2 Tage fortlaufende Cloud-Aufzeichnung</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>Laufzeit: %3.%2.%1–%6.%5.%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>Bestellbetrag: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>Gespart: %1</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProducts</name>
    <message>
        <source>CUICloudStorageBuyProducts</source>
        <translation>Cloud-Speicher kaufen</translation>
    </message>
    <message>
        <source>服务码兑换通道&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择录制时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>滚动记录所选天数的移动视频到云端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择服务时长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务说明：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2、如您暂停使用云存储，服务时间不延长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看详情&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我已同意</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>《服务协议》</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsservicedes</source>
        <translation>Laufzeit dieses Kaufs: %3.%2.%1–%6.%5.%4</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsBanner</name>
    <message>
        <source>Picture %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsDayItem</name>
    <message>
        <source>天滚动云录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductsdayitemservicedes</source>
        <translation>Speichert die Videos der letzten %1 Tage</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>%1 sparen</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyScanQRCode</name>
    <message>
        <source>订单支付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点击刷新二维码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请打开手机支付宝扫码支付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我已完成支付</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyscanqrcodeservicedes</source>
        <translation>%1, %2 Tage fortlaufende Cloud-Aufzeichnung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
    <message>
        <source>QR code of the payment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuySuccess</name>
    <message>
        <source>CUICloudStorageBuySuccess</source>
        <translation>Kauf erfolgreich</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>Bestellnummer: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>Bestellzeit: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>Kamera: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>Dienst: %1, %2 Tage fortlaufende Cloud-Aufzeichnung</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>Laufzeit: %3.%2.%1–%6.%5.%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>Bezahlt: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>%1 gespart</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>Bezahlt: %1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageDownload</name>
    <message>
        <source>No video waiting to be downloaded</source>
        <translation>Keine Videos zum Herunterladen</translation>
    </message>
    <message>
        <source>Empty download records</source>
        <translation>Downloadliste leeren</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageImageShow</name>
    <message>
        <source>Evening</source>
        <translation>Abend</translation>
    </message>
    <message>
        <source>Afternoon</source>
        <translation>Nachmittag</translation>
    </message>
    <message>
        <source>Morning</source>
        <translation>Vormittag</translation>
    </message>
    <message>
        <source>Early morning</source>
        <translation>Früher Morgen</translation>
    </message>
    <message>
        <source>Cloud Image</source>
        <translation>Cloud-Bilder</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>Keine Bilder</translation>
    </message>
    <message>
        <source>load fail</source>
        <translation>Laden fehlgeschlagen</translation>
    </message>
    <message>
        <source>Previous day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageSelectTime</name>
    <message>
        <source>Range to download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range to delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageSelectTimeShow</name>
    <message>
        <source>Start of the range %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End of the range %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUICloudStorageWatchMain</name>
    <message>
        <source>Thumbnail</source>
        <translation>Miniatur</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Zurück zu Live</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Foto aufnehmen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>Secured download in progress...</source>
        <translation>Sicherer Download läuft …</translation>
    </message>
    <message>
        <source>Videos download in progress...</source>
        <translation>Videos werden geladen …</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>Nicht unterstützt</translation>
    </message>
    <message>
        <source>Your firmware does not support cloud storage, </source>
        <translation>Ihre Firmware unterstützt keinen Cloud-Speicher, </translation>
    </message>
    <message>
        <source>Please update your firmware.</source>
        <translation>Bitte aktualisieren Sie die Firmware.</translation>
    </message>
    <message>
        <source>How to update？</source>
        <translation>Wie aktualisieren?</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>Nicht gekauft</translation>
    </message>
    <message>
        <source>You are currently not subscribed.</source>
        <translation>Sie haben derzeit kein Abonnement.</translation>
    </message>
    <message>
        <source>Click here to subscribe.</source>
        <translation>Hier klicken, um zu abonnieren.</translation>
    </message>
    <message>
        <source>Nimbo Cloud is not currently activated on this camera
Subscribe for  Orbo Cloud now!</source>
        <translation>Nimbo Cloud ist für diese Kamera nicht aktiviert
Jetzt Orbo Cloud abonnieren!</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Abgelaufen</translation>
    </message>
    <message>
        <source>Current service has expired.</source>
        <translation>Der aktuelle Dienst ist abgelaufen.</translation>
    </message>
    <message>
        <source>Renew immediately</source>
        <translation>Jetzt verlängern</translation>
    </message>
    <message>
        <source>Current service has expired</source>
        <translation>Der aktuelle Dienst ist abgelaufen</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Verbindung nicht möglich</translation>
    </message>
    <message>
        <source>Fail to play</source>
        <translation>Wiedergabe fehlgeschlagen</translation>
    </message>
    <message>
        <source>No videos uploaded to Nimbo Cloud today</source>
        <translation>Heute keine Videos in die Nimbo Cloud hochgeladen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>No more videos from today</source>
        <translation>Keine weiteren Videos von heute</translation>
    </message>
    <message>
        <source>Please choose this camera from the Nimbo Home App in your phone, </source>
        <translation>Wählen Sie diese Kamera in der Nimbo Home App auf Ihrem Smartphone, </translation>
    </message>
    <message>
        <source>and click</source>
        <translation>und tippen Sie auf</translation>
    </message>
    <message>
        <source>settings-Camera Settings-Firmware Version</source>
        <translation>Einstellungen – Kameraeinstellungen – Firmware-Version</translation>
    </message>
    <message>
        <source>to update the firmware.</source>
        <translation>, um die Firmware zu aktualisieren.</translation>
    </message>
    <message>
        <source>How to update?</source>
        <translation>Wie aktualisieren?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>Diese Kamera gehört nicht mehr zu Ihrem Konto</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>Foto konnte nicht aufgenommen werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>Ihr Foto wurde gespeichert unter</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>Nicht mehr erinnern</translation>
    </message>
    <message>
        <source>Play the video at the select time</source>
        <translation>Video ab der gewählten Zeit abspielen</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfo</name>
    <message>
        <source>Camera Settings</source>
        <translation>Kamerainformationen</translation>
    </message>
    <message>
        <source>Camera Name:</source>
        <translation>Kameraname:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>Gruppenname:</translation>
    </message>
    <message>
        <source>Camera Information:</source>
        <translation>Kamerainformationen:</translation>
    </message>
    <message>
        <source>There are no active cameras
selected
Please select a camera to view
in the list</source>
        <translation>Es ist keine Kamera
ausgewählt
Bitte wählen Sie eine Kamera
in der Liste</translation>
    </message>
    <message>
        <source>Live Feeds:%1</source>
        <translation>Live-Bilder: %1</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfoCameraGroupItem</name>
    <message>
        <source>Camera Name:</source>
        <translation>Kameraname:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
</context>
<context>
    <name>CUIFeedBack</name>
    <message>
        <source>Contact info required!</source>
        <translation>Kontaktangaben erforderlich!</translation>
    </message>
    <message>
        <source>Send system log</source>
        <translation>Systemprotokoll senden</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions</source>
        <translation>Danke für Ihr Feedback. Wir verbessern unsere Produkte ständig und freuen uns über Ihre Vorschläge</translation>
    </message>
    <message>
        <source>Please enter your questions or suggestions</source>
        <translation>Bitte geben Sie Ihre Fragen oder Vorschläge ein</translation>
    </message>
    <message>
        <source>Submit successful, thank you!</source>
        <translation>Erfolgreich gesendet, vielen Dank!</translation>
    </message>
    <message>
        <source>Unable to submit</source>
        <translation>Senden nicht möglich</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished">Feedback</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUILoginQRCode</name>
    <message>
        <source>Generate QR Code</source>
        <translation>QR-Code wird erstellt</translation>
    </message>
    <message>
        <source>Unable to load
Please press &quot;Refresh&quot;</source>
        <translation>Laden nicht möglich
Bitte „Aktualisieren“ drücken</translation>
    </message>
    <message>
        <source>Current QR Code
has expired
Please press &quot;Refresh&quot;</source>
        <translation>Der QR-Code
ist abgelaufen
Bitte „Aktualisieren“ drücken</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameAlertMsgList</name>
    <message>
        <source>All Activities</source>
        <translation>Alle Aktivitäten</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>Aktivitäten filtern</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>Download nicht möglich</translation>
    </message>
    <message>
        <source>No Alerts Today</source>
        <translation>Heute keine Meldungen</translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>Mit diesem Konto ist 
noch keine Kamera gekoppelt
Koppeln Sie zuerst eine Nimbo Home Kamera 
in der App auf Ihrem Smartphone</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished">Meldungen</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameCloudStorageList</name>
    <message>
        <source>我的云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取云存储列表失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有开通云存储的设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelisttip</source>
        <translation>Cloud-Speicher kaufen</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>Servicebedingungen lesen &gt;</translation>
    </message>
</context>
<context>
    <name>CUIPinCodeInputWidget</name>
    <message>
        <source>Require PIN to access camera,enter your PIN</source>
        <translation>Für den Zugriff auf die Kamera ist eine PIN nötig. Bitte PIN eingeben</translation>
    </message>
    <message>
        <source>Incorrect PIN. %1 attempted, %2 remaining.</source>
        <translation>Falsche PIN. %1 Versuche, %2 übrig.</translation>
    </message>
    <message>
        <source>You have entered an incorrect PIN code 5 times
Please try again in %1 minutes or reset the camera</source>
        <translation>Sie haben 5-mal eine falsche PIN eingegeben
Versuchen Sie es in %1 Minuten erneut oder setzen Sie die Kamera zurück</translation>
    </message>
    <message>
        <source>PIN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZClientCommonSet</name>
    <message>
        <source>Select photo/video path of live video streaming:</source>
        <translation>Speicherort für Fotos/Videos aus dem Live-Bild:</translation>
    </message>
    <message>
        <source>Select the activity alerts path:</source>
        <translation>Speicherort für Aktivitätsmeldungen:</translation>
    </message>
    <message>
        <source>Select the Cloud Videos path:</source>
        <translation>Speicherort für Cloud-Videos:</translation>
    </message>
    <message>
        <source>Select the Microphone Name:</source>
        <translation>Mikrofon wählen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The client cannot save files into this folder. Please choose another one.</source>
        <translation>In diesem Ordner können keine Dateien gespeichert werden. Bitte wählen Sie einen anderen.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished">Einstellungen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
    <message>
        <source>Choose the folder of live video photos and recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder of activity alert videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder of cloud videos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZForgotPassword</name>
    <message>
        <source>Reset password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>E-Mail-Adresse eingeben</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Code (zum Aktualisieren tippen)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Email Security code</source>
        <translation>E-Mail-Sicherheitscode</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Neues Passwort bestätigen</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Passwortformat: 8–16 Zeichen, mindestens drei
der folgenden Zeichenarten: Ziffern, 
Großbuchstaben, Kleinbuchstaben, Sonderzeichen</translation>
    </message>
    <message>
        <source>Reset password successfully
 Please login again</source>
        <translation>Passwort erfolgreich zurückgesetzt
 Bitte melden Sie sich erneut an</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Ungültiges Kontoformat</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Bestätigungscode eingeben</translation>
    </message>
    <message>
        <source>Security code has been sent to your email
%1 
Please verify the code within 10 minutes</source>
        <translation>Der Sicherheitscode wurde an Ihre E-Mail-Adresse gesendet
%1 
Bitte bestätigen Sie ihn innerhalb von 10 Minuten</translation>
    </message>
    <message>
        <source>Reset Password Send Email Fail</source>
        <translation>E-Mail zum Zurücksetzen konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Enter Email Security code</source>
        <translation>E-Mail-Sicherheitscode eingeben</translation>
    </message>
    <message>
        <source>Enter New password</source>
        <translation>Neues Passwort eingeben</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Ungültiges Passwortformat (8–16 Zeichen)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Ungültiges Passwortformat</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>Reset Password Fail</source>
        <translation>Passwort konnte nicht zurückgesetzt werden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">E-Mail</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code picture, press for a new one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email security code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show new password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show confirmed password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZLogin</name>
    <message>
        <source>Change Language</source>
        <translation>Sprache ändern</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>Angemeldet bleiben</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Passwort vergessen</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>oder anmelden mit</translation>
    </message>
    <message>
        <source>RW</source>
        <translation>RW</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Anmeldung läuft</translation>
    </message>
    <message>
        <source>Cancel login</source>
        <translation>Anmeldung abbrechen</translation>
    </message>
    <message>
        <source>Please scan QR Code with your phone</source>
        <translation>Bitte scannen Sie den QR-Code mit Ihrem Smartphone</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Log in to Orbo Home app on your phone</source>
        <translation>Melden Sie sich in der Orbo Home App auf Ihrem Smartphone an</translation>
    </message>
    <message>
        <source>click&quot;</source>
        <translation>Tippen Sie auf „</translation>
    </message>
    <message>
        <source>&quot;to scan QR code Log in on your PC</source>
        <translation>“, um den QR-Code zu scannen und sich am PC anzumelden</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>Region ändern</translation>
    </message>
    <message>
        <source>Keep me logged in for next 7 days</source>
        <translation>7 Tage angemeldet bleiben</translation>
    </message>
    <message>
        <source>Log in to Nimbo Home app on your phone</source>
        <translation>Melden Sie sich in der Nimbo Home App auf Ihrem Smartphone an</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Bitte Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>Bitte Passwort eingeben</translation>
    </message>
    <message>
        <source>Log in with QR code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in with account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZMainFrame</name>
    <message>
        <source>CUIQZMainFrame</source>
        <translation>CUIQZMainFrame</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>Kameras</translation>
    </message>
    <message>
        <source>云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIQZRegister</name>
    <message>
        <source>Sign up for Nimbo</source>
        <translation>Bei Nimbo registrieren</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>E-Mail-Adresse eingeben</translation>
    </message>
    <message>
        <source>Enter username</source>
        <translation>Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Neues Passwort bestätigen</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Code (zum Aktualisieren tippen)</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Passwortformat: 8–16 Zeichen, mindestens drei
der folgenden Zeichenarten: Ziffern, 
Großbuchstaben, Kleinbuchstaben, Sonderzeichen</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>I have read and agree to the </source>
        <translation>Ich habe Folgendes gelesen und stimme zu: </translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>An activation link has been sent to 
your email address.</source>
        <translation>Ein Aktivierungslink wurde an 
Ihre E-Mail-Adresse gesendet.</translation>
    </message>
    <message>
        <source>No activation link?</source>
        <translation>Keinen Aktivierungslink erhalten?</translation>
    </message>
    <message>
        <source>Resend email</source>
        <translation>E-Mail erneut senden</translation>
    </message>
    <message>
        <source>Why didn&apos;t I receive verification email?</source>
        <translation>Warum habe ich keine Bestätigungs-E-Mail erhalten?</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Ungültiges Kontoformat</translation>
    </message>
    <message>
        <source>Username can not more than 40</source>
        <translation>Der Benutzername darf höchstens 40 Zeichen haben</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Ungültiges Passwortformat (8–16 Zeichen)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Ungültiges Passwortformat</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Bestätigungscode eingeben</translation>
    </message>
    <message>
        <source>Confirm your registration within 30 minutes
using the activation link sent to your email
%1</source>
        <translation>Bestätigen Sie Ihre Registrierung innerhalb von 30 Minuten
über den Aktivierungslink, der an Ihre E-Mail-Adresse
%1 gesendet wurde</translation>
    </message>
    <message>
        <source>Sign up Fail</source>
        <translation>Registrierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">E-Mail</translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished">Passwort</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show confirmed password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code picture, press for a new one</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUISelectLocation</name>
    <message>
        <source>Select your current country</source>
        <translation>Wählen Sie Ihr Land</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUISetDeviceList</name>
    <message>
        <source>CUISetDeviceList</source>
        <translation>CUISetDeviceList</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>Alle Kameras</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Tap here to add a camera</source>
        <translation>Hier tippen, um eine Kamera hinzuzufügen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>Live-Gruppe</translation>
    </message>
    <message>
        <source>Failed to
get Cameras List </source>
        <translation>Kameraliste konnte
nicht geladen werden </translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>Mit diesem Konto ist 
noch keine Kamera gekoppelt
Koppeln Sie zuerst eine Nimbo Home Kamera 
in der App auf Ihrem Smartphone</translation>
    </message>
    <message>
        <source>You can create up to %1 camera groups ,
 you have created the maximum number of groups allowed</source>
        <translation>Sie können bis zu %1 Kameragruppen anlegen,
 die Höchstzahl ist erreicht</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Kameras</translation>
    </message>
</context>
<context>
    <name>CUIUpdateAffirm</name>
    <message>
        <source>Nimbo Home Camera</source>
        <translation>Nimbo Home Camera</translation>
    </message>
    <message>
        <source>New Versional Available</source>
        <translation>Neue Version verfügbar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIUpdateDownload</name>
    <message>
        <source>Nimbo Home Camera</source>
        <translation>Nimbo Home Camera</translation>
    </message>
    <message>
        <source>Downloading to the latest version</source>
        <translation>Neueste Version wird heruntergeladen</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird heruntergeladen</translation>
    </message>
    <message>
        <source>The installer could not be opened</source>
        <translation>Installer kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>It was saved as:</source>
        <translation>Gespeichert unter:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUIUserInfoShow</name>
    <message>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source> Camera(s)</source>
        <translation> Kamera(s)</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowAlertMsg</name>
    <message>
        <source>Close alarm video</source>
        <translation>Alarmvideo schließen</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorherige</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>Aktivitäten</translation>
    </message>
    <message>
        <source>This activities has no video</source>
        <translation>Zu dieser Aktivität gibt es kein Video</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>Download nicht möglich</translation>
    </message>
    <message>
        <source>Unable to play this video</source>
        <translation>Dieses Video kann nicht abgespielt werden</translation>
    </message>
    <message>
        <source>The link has expired, please retry after refreshing</source>
        <translation>Der Link ist abgelaufen. Bitte aktualisieren und erneut versuchen</translation>
    </message>
    <message>
        <source>There&apos;s no more</source>
        <translation>Keine weiteren</translation>
    </message>
    <message>
        <source>Once the alarming files are cancelled from the cloud
you will not be able to preview them anymore.</source>
        <translation>Sobald die Alarmdateien aus der Cloud gelöscht sind,
können Sie sie nicht mehr ansehen.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Video progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUIVideoShowMainWidget</name>
    <message>
        <source>Welcome to Nimbo Home PC Version! More features are coming soon...</source>
        <translation>Willkommen bei Nimbo Home für den PC! Weitere Funktionen folgen in Kürze …</translation>
    </message>
</context>
<context>
    <name>CUnusedFoldersNotice</name>
    <message>
        <source>The folder %1 cannot be reached (is its disk mounted?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened (is its disk or network share there, and open to you?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: %2 is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: %2 belongs to another user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: it leads to %2, a folder that other users may change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: it leads to %2, a folder of the system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no home folder to keep the client&apos;s files in (HOME is &quot;/&quot; or not set). Set HOME to your home folder, or XDG_DATA_HOME and XDG_CACHE_HOME to folders of your own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The home folder %1 does not exist, so there is nowhere to keep the client&apos;s files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be made or written (is the home folder read-only or full?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be used: its name is not UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time the client changes nothing there; no other folder could be made for its files either, so this run keeps none of its settings and files. Start the client again once the folder can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time the client runs without it and changes nothing there. Start the client again once the folder can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>one sentence of the box after another</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>This time the client changes nothing there; no other folder could be made for its files either, so this run keeps none of its settings and files. Start the client again once the folders can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This time the client runs without them and changes nothing there. Start the client again once the folders can be used.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVideoShowFailForm</name>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video cannot be shown on this computer
because the media libraries are missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media libraries missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetGroupItem</name>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>Die Kamera ist offline. Bitte erneut verbinden</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Zu viele Verbindungen zu dieser Kamera
Bitte später erneut versuchen (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>Verbindung zur Kamera fehlgeschlagen
Bitte erneut verbinden (%1)</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>Die Kamera ist ausgeschaltet. Bitte schalten Sie sie in der Nimbo Home App ein</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Anfrage konnte nicht gesendet werden (%1)</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetOne</name>
    <message>
        <source>Please insert a micro SD card for storage</source>
        <translation>Bitte setzen Sie eine microSD-Karte als Speicher ein</translation>
    </message>
    <message>
        <source>No video found in the MicroSD card</source>
        <translation>Kein Video auf der microSD-Karte gefunden</translation>
    </message>
    <message>
        <source>No stored videos today</source>
        <translation>Heute keine gespeicherten Videos</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>All video in the MicroSD card have been played</source>
        <translation>Alle Videos auf der microSD-Karte wurden abgespielt</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>Datum neu wählen</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>Zurück zum Live-Video</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>Die Kamera ist ausgeschaltet. Bitte schalten Sie sie in der Nimbo Home App ein</translation>
    </message>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>Die Kamera ist offline. Bitte erneut verbinden</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Zu viele Verbindungen zu dieser Kamera
Bitte später erneut versuchen (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>Verbindung zur Kamera fehlgeschlagen
Bitte erneut verbinden (%1)</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Anfrage konnte nicht gesendet werden (%1)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Your login session has expired, please log in again</source>
        <translation>Ihre Sitzung ist abgelaufen, bitte melden Sie sich erneut an</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Anfrage konnte nicht gesendet werden (%1)</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Bitte Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>Invalid user id or password</source>
        <translation>Benutzername oder Passwort falsch</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>Bitte Passwort eingeben</translation>
    </message>
    <message>
        <source>Account not activated</source>
        <translation>Konto nicht aktiviert</translation>
    </message>
    <message>
        <source>Login Fail</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message>
        <source>account format incorrect</source>
        <translation>Ungültiges Kontoformat</translation>
    </message>
    <message>
        <source>account invalid</source>
        <translation>Konto ungültig</translation>
    </message>
    <message>
        <source>Account not exist</source>
        <translation>Konto existiert nicht</translation>
    </message>
    <message>
        <source>The email has been registered</source>
        <translation>Diese E-Mail-Adresse ist bereits registriert</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>Falsches Passwort</translation>
    </message>
    <message>
        <source>Invalid validation code</source>
        <translation>Ungültiger Bestätigungscode</translation>
    </message>
    <message>
        <source>Verification code send fail</source>
        <translation>Bestätigungscode konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>SMS Send too frequently</source>
        <translation>Zu viele SMS in kurzer Zeit</translation>
    </message>
    <message>
        <source>SMS Send Fail</source>
        <translation>SMS konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Email already binded</source>
        <translation>E-Mail-Adresse ist bereits verknüpft</translation>
    </message>
    <message>
        <source>Get verification code fail</source>
        <translation>Bestätigungscode konnte nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Send Http Fail</source>
        <translation>Anfrage konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>Bewegungserkennung</translation>
    </message>
    <message>
        <source>Human Figure Detection</source>
        <translation>Personenerkennung</translation>
    </message>
    <message>
        <source>Gesture Recognition</source>
        <translation>Gestenerkennung</translation>
    </message>
    <message>
        <source>Baby Crying</source>
        <translation>Babyweinen</translation>
    </message>
    <message>
        <source>Motion Tracking Alerts</source>
        <translation>Bewegungsverfolgung</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Abnormal sound</source>
        <translation>Ungewöhnliches Geräusch</translation>
    </message>
    <message>
        <source>Orbo Photo Notification</source>
        <translation>Orbo-Fotobenachrichtigung</translation>
    </message>
    <message>
        <source>Orbo Video Notification</source>
        <translation>Orbo-Videobenachrichtigung</translation>
    </message>
    <message>
        <source>Time Hourglass</source>
        <translation>Zeitraffer</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>1 Monat</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>3 Monate</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth</source>
        <translation>6 Monate</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear</source>
        <translation>1 Jahr</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth</source>
        <translation>%1 Monate</translation>
    </message>
    <message>
        <source>Generate QRCode Fail</source>
        <translation>QR-Code konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Change Camera name fail</source>
        <translation>Kameraname konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>Wifi name can not empty</source>
        <translation>Der WLAN-Name darf nicht leer sein</translation>
    </message>
    <message>
        <source>Wifi password is too long</source>
        <translation>Das WLAN-Passwort ist zu lang</translation>
    </message>
    <message>
        <source>Camera name can not be empty</source>
        <translation>Der Kameraname darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>QZClient</name>
    <message>
        <source>Nimbo Home</source>
        <translation>Nimbo Home</translation>
    </message>
    <message>
        <source>Nimbo Home Camera</source>
        <translation>Nimbo Home Camera</translation>
    </message>
</context>
<context>
    <name>QZClientClass</name>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished">Wiederherstellen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Schließen</translation>
    </message>
</context>
</TS>
