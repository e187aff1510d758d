<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CCameraShowCloudStorageControl</name>
    <message>
        <source>%1 hrs %2 mins %3 secs video has been selected</source>
        <translation>Selezionati %1 h %2 min %3 s di video</translation>
    </message>
    <message>
        <source>Please reset your delete window in 1 hour</source>
        <translation>Scegli un intervallo di eliminazione di massimo 1 ora</translation>
    </message>
    <message>
        <source>The most recent 1 hour of footage cannot be deleted</source>
        <translation>Le registrazioni dell’ultima ora non possono essere eliminate</translation>
    </message>
    <message>
        <source>The time period you selected contains no videos
Please reselect and try again</source>
        <translation>Nessun video nell’intervallo scelto
Scegline un altro e riprova</translation>
    </message>
    <message>
        <source>Please reset your download window in 1 hour</source>
        <translation>Scegli un intervallo di download di massimo 1 ora</translation>
    </message>
    <message>
        <source>Are you sure you wish to
delete the selected videos?</source>
        <translation>Eliminare davvero
i video selezionati?</translation>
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
        <translation>Connessione in corso</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Disconnessa</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Non in linea</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>Non supportato</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Spenta</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Creazione di un canale sicuro...</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Diretta</translation>
    </message>
</context>
<context>
    <name>CCameraShowGroupItemBottomPanel</name>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Controllo movimento</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Disattiva audio</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Attiva audio</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message>
        <source>Please use the keyboard to control</source>
        <translation>Usa le frecce della tastiera per muoverla</translation>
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
        <translation>Scaduto</translation>
    </message>
    <message>
        <source>Current service has expired.Renew immediately</source>
        <translation>Il servizio attuale è scaduto. Rinnova subito</translation>
    </message>
    <message>
        <source>%1 days left on Nimbo Cloud</source>
        <translation>Restano %1 giorni di Nimbo Cloud</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>Eliminazione non riuscita</translation>
    </message>
    <message>
        <source>%1/%2 No videos uploaded</source>
        <translation>%1/%2 Nessun video caricato</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 h %4 min di video salvati</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>Non acquistato</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>In uso</translation>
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
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>Impossibile attivare l’audio</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>Autorizzazione non riuscita.
Se hai già installato il firmware più recente,
spegni la telecamera e riaccendila.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Non autorizzato. Aggiorna il firmware all’ultima versione.
Se l’ultima versione è già installata,
spegni la telecamera e riaccendila.</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Tracciamento movimento in corso</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Pattugliamento automatico in corso</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>In linea</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicOne</name>
    <message>
        <source> Seconds</source>
        <translation> secondi</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>Impossibile attivare l’audio</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>Autorizzazione non riuscita.
Se hai già installato il firmware più recente,
spegni la telecamera e riaccendila.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Non autorizzato. Aggiorna il firmware all’ultima versione.
Se l’ultima versione è già installata,
spegni la telecamera e riaccendila.</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>Scheda microSD</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Tracciamento movimento in corso</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Pattugliamento automatico in corso</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>In linea</translation>
    </message>
    <message>
        <source>No MicroSD Card</source>
        <translation>Nessuna scheda microSD</translation>
    </message>
    <message>
        <source>No card detected</source>
        <translation>Nessuna scheda rilevata</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 h %4 min di video salvati</translation>
    </message>
    <message>
        <source>%1/%2 No video in the MicroSD card</source>
        <translation>%1/%2 Nessun video sulla scheda microSD</translation>
    </message>
</context>
<context>
    <name>CCameraShowOne</name>
    <message>
        <source>Cloud Videos</source>
        <translation>Video cloud</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>Scheda microSD</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Torna alla diretta</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Chiudi finestra diretta</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Registrazione</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Scatta foto</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Controllo movimento</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualità</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Disattiva audio</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Attiva audio</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connessione in corso</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Disconnessa</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Non in linea</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>Non supportato</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Spenta</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Creazione di un canale sicuro...</translation>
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
        <translation>Riproduzione</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Diretta</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Velocità</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>Non ricordarmelo più</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>Scatto non riuscito</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>La foto è stata salvata in</translation>
    </message>
    <message>
        <source>Video recording failed</source>
        <translation>Registrazione video non riuscita</translation>
    </message>
    <message>
        <source>Your video has been saved to</source>
        <translation>Il video è stato salvato in</translation>
    </message>
    <message>
        <source>The video reaches 30 minute maximum record time and has been saved to</source>
        <translation>Il video ha raggiunto la durata massima di 30 minuti ed è stato salvato in</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>Registrazione annullata</translation>
    </message>
    <message>
        <source>You are recording a video. If you navigate away from this page, you will stop recording and the video will be saved. Do you want to leave this page?</source>
        <translation>Stai registrando un video. Se esci da questa pagina, la registrazione si interrompe e il video viene salvato. Vuoi uscire dalla pagina?</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Esci</translation>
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
        <translation>Telecamera</translation>
    </message>
</context>
<context>
    <name>CCloudStorageWatchFailWidget</name>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Invio della richiesta non riuscito (%1)</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation type="unfinished">Scegli di nuovo la data</translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished">oppure</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation type="unfinished">Torna alla diretta</translation>
    </message>
</context>
<context>
    <name>CDlgCloudStorageWatchLeadBuy</name>
    <message>
        <source>Renew</source>
        <translation>Rinnova</translation>
    </message>
    <message>
        <source>Cloud plan renewal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Telecamera</translation>
    </message>
    <message>
        <source>Waiting for download</source>
        <translation>In attesa di download</translation>
    </message>
    <message>
        <source>Download in progress</source>
        <translation>Download in corso</translation>
    </message>
    <message>
        <source>Download complete</source>
        <translation>Download completato</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download non riuscito</translation>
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
        <translation type="unfinished">Annulla</translation>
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
        <translation>Modifica gruppo</translation>
    </message>
    <message>
        <source>Cancel group</source>
        <translation>Sciogli gruppo</translation>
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
        <translation>Impossibile salvare l’aggiornamento su questo computer.</translation>
    </message>
    <message>
        <source>Download failed, please try again</source>
        <translation>Download non riuscito, riprova</translation>
    </message>
    <message>
        <source>The file was damaged and deleted</source>
        <translation>Il file era danneggiato ed è stato eliminato</translation>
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
        <translation type="unfinished">Qualità</translation>
    </message>
</context>
<context>
    <name>CPBaseCameraStateMgr</name>
    <message>
        <source>This is as far as I can go!</source>
        <translation>Non posso andare oltre!</translation>
    </message>
    <message>
        <source>Video quality will be lowered because the network is busy</source>
        <translation>La rete è congestionata: la qualità video verrà ridotta</translation>
    </message>
</context>
<context>
    <name>CPlaybackButtonWords</name>
    <message>
        <source>Rewind</source>
        <translation>Indietro veloce</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>Avanti veloce</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Riduci</translation>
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CQZLoginOAuth</name>
    <message>
        <source>Try again</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Login with RW account</source>
        <translation>Accedi con un account RW</translation>
    </message>
    <message>
        <source>Login with Facebook account</source>
        <translation>Accedi con Facebook</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>Unable to load, please try again</source>
        <translation>Impossibile caricare, riprova</translation>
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
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUIAlertMsgListFilterSet</name>
    <message>
        <source>All Activities</source>
        <translation>Tutte le attività</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>Tutte le telecamere</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation type="unfinished">Filtra attività</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Telecamere</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation type="unfinished">Attività</translation>
    </message>
</context>
<context>
    <name>CUIBindDeviceMain</name>
    <message>
        <source>Make sure providing valid WiFi password</source>
        <translation>Verifica la password Wi-Fi</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few second.</source>
        <translation>Tieni premuto il tasto di reset con uno spillo &lt;br/&gt;per qualche secondo.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please wait 20 seconds&lt;br/&gt;until you hear&amp;quot; Waiting to connect&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Attendi 20 secondi&lt;br/&gt;finché non senti “In attesa di connessione”.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you did not hear anything, tap here</source>
        <translation>Se non hai sentito nulla, tocca qui</translation>
    </message>
    <message>
        <source>I heard &quot;Waiting to connect&quot;</source>
        <translation>Ho sentito “In attesa di connessione”</translation>
    </message>
    <message>
        <source>Please enter Wifi name</source>
        <translation>Inserisci il nome della rete Wi-Fi</translation>
    </message>
    <message>
        <source>Note: Please make sure your device supports 5G Wi-Fi.</source>
        <translation>Nota: verifica che il dispositivo supporti il Wi-Fi a 5 GHz.</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>Inserisci la password</translation>
    </message>
    <message>
        <source>Tips: Place camera close to the router.</source>
        <translation>Suggerimento: avvicina la telecamera al router.</translation>
    </message>
    <message>
        <source>Minimum network requirement</source>
        <translation>Requisiti minimi di rete</translation>
    </message>
    <message>
        <source>Please choose Wi-Fi</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Reset the camera</source>
        <translation>Reimposta la telecamera</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few seconds.</source>
        <translation>Tieni premuto il tasto di reset con uno spillo &lt;br/&gt;per qualche secondo.</translation>
    </message>
    <message>
        <source>Reset is successful</source>
        <translation>Reimpostazione riuscita</translation>
    </message>
    <message>
        <source>QR code faces camera directly</source>
        <translation>Tieni il codice QR di fronte alla telecamera</translation>
    </message>
    <message>
        <source>Invalid QR Code</source>
        <translation>Codice QR non valido</translation>
    </message>
    <message>
        <source>Press to refresh</source>
        <translation>Premi per aggiornare</translation>
    </message>
    <message>
        <source>If you hear &quot;QR Code scan is successful&quot;, please press next</source>
        <translation>Quando senti “Codice QR scansionato”, premi Avanti</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Retrieving Pairing Status</source>
        <translation>Recupero dello stato di associazione</translation>
    </message>
    <message>
        <source>Pairing process takes about 1-2 minutes Please wait...</source>
        <translation>L’associazione richiede circa 1-2 minuti. Attendi...</translation>
    </message>
    <message>
        <source>I heard &quot;Wi-Fi password error&quot;</source>
        <translation>Ho sentito “Password Wi-Fi errata”</translation>
    </message>
    <message>
        <source>I heard &quot;Invaid QR code&quot;?</source>
        <translation>Ho sentito “Codice QR non valido”?</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Congratulazioni!</translation>
    </message>
    <message>
        <source>Camera name</source>
        <translation>Nome telecamera</translation>
    </message>
    <message>
        <source>Living room</source>
        <translation>Soggiorno</translation>
    </message>
    <message>
        <source>Bedroom</source>
        <translation>Camera da letto</translation>
    </message>
    <message>
        <source>Kitchen</source>
        <translation>Cucina</translation>
    </message>
    <message>
        <source>Garden</source>
        <translation>Giardino</translation>
    </message>
    <message>
        <source>Front door</source>
        <translation>Porta d’ingresso</translation>
    </message>
    <message>
        <source>Patio</source>
        <translation>Patio</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Ufficio</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Ripostiglio</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Fail to load
Please reset the camera</source>
        <translation>Caricamento non riuscito
Reimposta la telecamera</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reimposta</translation>
    </message>
    <message>
        <source>Make sure connecting to non-5G WiFi bands, 
 and also providing valid WiFi password</source>
        <translation>Connettiti a una rete Wi-Fi non a 5 GHz 
 e verifica la password Wi-Fi</translation>
    </message>
    <message>
        <source>Type your password again.</source>
        <translation>Digita di nuovo la password.</translation>
    </message>
    <message>
        <source>Weak WiFi signal, please move device or cell phone 
 closer to WiFi router, or try rebooting WiFi router</source>
        <translation>Segnale Wi-Fi debole: avvicina il dispositivo o il telefono 
 al router, oppure riavvia il router</translation>
    </message>
    <message>
        <source>Disable MAC address filtering or blacklist 
 disable AP isolation 
 disable invisible SSID</source>
        <translation>Disattiva il filtro MAC o la lista nera 
 disattiva l’isolamento AP 
 disattiva l’SSID nascosto</translation>
    </message>
    <message>
        <source>A camera that has not been used for a while may need a firmware upgrade by hand:
%1</source>
        <translation>Una telecamera non usata da tempo può richiedere un aggiornamento manuale del firmware:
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
        <translation>Gli avvisi di attività vengono conservati solo per 7 giorni</translation>
    </message>
    <message>
        <source>The date you selected is not in the storage time range</source>
        <translation>La data scelta non rientra nel periodo di archiviazione</translation>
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
        <translation>Do</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Ma</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Gi</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Ve</translation>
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
        <translation>Nessun abbonamento al momento</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>Abbonamenti</translation>
    </message>
    <message>
        <source>Payment date:%1</source>
        <translation>Data di addebito: %1</translation>
    </message>
    <message>
        <source>Service valid: %1 - %2</source>
        <translation>Servizio valido: %1 - %2</translation>
    </message>
    <message>
        <source>Nimbo Cloud Service subscription has expired</source>
        <translation>L’abbonamento Nimbo Cloud è scaduto</translation>
    </message>
    <message>
        <source>%1 days left on your service subscription</source>
        <translation>Restano %1 giorni al tuo abbonamento</translation>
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
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Scegli la data di riproduzione della microSD</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreate</name>
    <message>
        <source>Pick your cameras to view:</source>
        <translation>Scegli le telecamere da guardare:</translation>
    </message>
    <message>
        <source>Enter the group name</source>
        <translation>Inserisci il nome del gruppo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>View up to %1 cameras simultaneously</source>
        <translation>Guarda fino a %1 telecamere insieme</translation>
    </message>
    <message>
        <source>Please enter group name</source>
        <translation>Inserisci il nome del gruppo</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation type="unfinished">Gruppo diretta</translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished">Cerca</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreateSelectType</name>
    <message>
        <source>Choose your viewing preference</source>
        <translation>Scegli la visualizzazione</translation>
    </message>
    <message>
        <source>4-Camera Feed</source>
        <translation>4 telecamere</translation>
    </message>
    <message>
        <source>9-Camera Feed</source>
        <translation>9 telecamere</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUICameraPTZDirection</name>
    <message>
        <source>Navigation Control</source>
        <translation type="unfinished">Controllo movimento</translation>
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
        <translation>Annulla</translation>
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>The video has recorded %1:%2:%3</source>
        <translation>Registrato: %1:%2:%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished">Registrazione</translation>
    </message>
</context>
<context>
    <name>CUICameraShowMainWidget</name>
    <message>
        <source>Full screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Chiudi finestra diretta</translation>
    </message>
    <message>
        <source> Seconds</source>
        <translation> secondi</translation>
    </message>
</context>
<context>
    <name>CUICameraShowNotifyPauseVideo</name>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Remain on</source>
        <translation>Continua a guardare</translation>
    </message>
    <message>
        <source>You have been inactive for 30 minutes. Do you wish to continue?(%1)</source>
        <translation>Sei inattivo da 30 minuti. Vuoi continuare? (%1)</translation>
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
        <translation>Non si può spostare oltre</translation>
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
        <translation>Questa telecamera non è più nel tuo account</translation>
    </message>
    <message>
        <source>CUICloudStorageBuy</source>
        <translation>Acquista archiviazione cloud</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>Caricamento non riuscito</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>Hai un ordine in sospeso: pagalo sul telefono</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>Impossibile creare l’ordine</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>Il codice servizio non è valido, riprova</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>Impossibile leggere lo stato del codice servizio</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>Servizio di questo codice: %1, registrazione cloud continua di %2 giorni</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>Periodo del servizio: %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>Usare il codice servizio?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>Impossibile inviare la richiesta</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>Il pagamento non è ancora arrivato. Se hai già pagato, attendi un momento o contatta l’assistenza clienti.</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>Pagamento non riuscito</translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished">Negozio</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>CUICloudStorageBuyChargeUse</source>
        <translation>Riscatta codice servizio</translation>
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
        <translation>Inserisci il codice servizio</translation>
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
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Acquista a %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1 (registrazione cloud continua di %2 giorni)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>Solo per questo piano</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>Qualsiasi piano</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>Per tutti i piani</translation>
    </message>
    <message>
        <source>%1/%2/%3-%4/%5/%6</source>
        <translation>%3/%2/%1-%6/%5/%4</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyMain</name>
    <message>
        <source>CUICloudStorageBuyMain</source>
        <translation>Acquista archiviazione cloud</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>CUICloudStorageBuyProductConfirm</source>
        <translation>Conferma ordine</translation>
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
        <translation>%1 coupon disponibili</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>Nessun coupon disponibile</translation>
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
        <translation>Telecamera: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>Servizio: %1, registrazione cloud continua di %2 giorni</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>Periodo del servizio: %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>Importo dell’ordine: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>Risparmio: %1</translation>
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
        <translation>Acquista archiviazione cloud</translation>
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
        <translation>Periodo di questo acquisto: %3/%2/%1-%6/%5/%4</translation>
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
        <translation>Conserva i video degli ultimi %1 giorni</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>Risparmi %1</translation>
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
        <translation>%1, registrazione cloud continua di %2 giorni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Acquisto completato</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>Numero d’ordine: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>Data dell’ordine: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>Telecamera: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>Servizio: %1, registrazione cloud continua di %2 giorni</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>Periodo del servizio: %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>Importo pagato: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>Risparmiati %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>Importo pagato: %1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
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
        <translation>Nessun video in attesa di download</translation>
    </message>
    <message>
        <source>Empty download records</source>
        <translation>Svuota elenco download</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageImageShow</name>
    <message>
        <source>Evening</source>
        <translation>Sera</translation>
    </message>
    <message>
        <source>Afternoon</source>
        <translation>Pomeriggio</translation>
    </message>
    <message>
        <source>Morning</source>
        <translation>Mattina</translation>
    </message>
    <message>
        <source>Early morning</source>
        <translation>Prima mattina</translation>
    </message>
    <message>
        <source>Cloud Image</source>
        <translation>Immagini cloud</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>Nessuna immagine</translation>
    </message>
    <message>
        <source>load fail</source>
        <translation>Caricamento non riuscito</translation>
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
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Miniatura</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Torna alla diretta</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Scatta foto</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Disattiva audio</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Attiva audio</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Velocità</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Disconnessa</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connessione in corso</translation>
    </message>
    <message>
        <source>Secured download in progress...</source>
        <translation>Download protetto in corso...</translation>
    </message>
    <message>
        <source>Videos download in progress...</source>
        <translation>Caricamento video...</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>Non supportato</translation>
    </message>
    <message>
        <source>Your firmware does not support cloud storage, </source>
        <translation>Il firmware non supporta l’archiviazione cloud, </translation>
    </message>
    <message>
        <source>Please update your firmware.</source>
        <translation>Aggiorna il firmware.</translation>
    </message>
    <message>
        <source>How to update？</source>
        <translation>Come aggiornare?</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>Non acquistato</translation>
    </message>
    <message>
        <source>You are currently not subscribed.</source>
        <translation>Al momento non hai un abbonamento.</translation>
    </message>
    <message>
        <source>Click here to subscribe.</source>
        <translation>Fai clic qui per abbonarti.</translation>
    </message>
    <message>
        <source>Nimbo Cloud is not currently activated on this camera
Subscribe for  Orbo Cloud now!</source>
        <translation>Nimbo Cloud non è attivo su questa telecamera
Abbonati subito a Orbo Cloud!</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Scaduto</translation>
    </message>
    <message>
        <source>Current service has expired.</source>
        <translation>Il servizio attuale è scaduto.</translation>
    </message>
    <message>
        <source>Renew immediately</source>
        <translation>Rinnova subito</translation>
    </message>
    <message>
        <source>Current service has expired</source>
        <translation>Il servizio attuale è scaduto</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>Fail to play</source>
        <translation>Riproduzione non riuscita</translation>
    </message>
    <message>
        <source>No videos uploaded to Nimbo Cloud today</source>
        <translation>Nessun video caricato su Nimbo Cloud oggi</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>No more videos from today</source>
        <translation>Nessun altro video di oggi</translation>
    </message>
    <message>
        <source>Please choose this camera from the Nimbo Home App in your phone, </source>
        <translation>Scegli questa telecamera nell’app Nimbo Home sul telefono, </translation>
    </message>
    <message>
        <source>and click</source>
        <translation>e tocca</translation>
    </message>
    <message>
        <source>settings-Camera Settings-Firmware Version</source>
        <translation>Impostazioni &gt; Impostazioni telecamera &gt; Versione firmware</translation>
    </message>
    <message>
        <source>to update the firmware.</source>
        <translation>per aggiornare il firmware.</translation>
    </message>
    <message>
        <source>How to update?</source>
        <translation>Come aggiornare?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>Questa telecamera non è più nel tuo account</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>Scatto non riuscito</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>La foto è stata salvata in</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>Non ricordarmelo più</translation>
    </message>
    <message>
        <source>Play the video at the select time</source>
        <translation>Riproduci il video dall’ora scelta</translation>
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
        <translation>Informazioni telecamera</translation>
    </message>
    <message>
        <source>Camera Name:</source>
        <translation>Nome telecamera:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>Nome gruppo:</translation>
    </message>
    <message>
        <source>Camera Information:</source>
        <translation>Informazioni telecamera:</translation>
    </message>
    <message>
        <source>There are no active cameras
selected
Please select a camera to view
in the list</source>
        <translation>Nessuna telecamera
selezionata
Scegli una telecamera
dall’elenco</translation>
    </message>
    <message>
        <source>Live Feeds:%1</source>
        <translation>In diretta: %1</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfoCameraGroupItem</name>
    <message>
        <source>Camera Name:</source>
        <translation>Nome telecamera:</translation>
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
        <translation>Recapito obbligatorio!</translation>
    </message>
    <message>
        <source>Send system log</source>
        <translation>Invia registro di sistema</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions</source>
        <translation>Grazie per il feedback. Miglioriamo costantemente i nostri prodotti e apprezziamo i tuoi suggerimenti</translation>
    </message>
    <message>
        <source>Please enter your questions or suggestions</source>
        <translation>Scrivi domande o suggerimenti</translation>
    </message>
    <message>
        <source>Submit successful, thank you!</source>
        <translation>Inviato, grazie!</translation>
    </message>
    <message>
        <source>Unable to submit</source>
        <translation>Impossibile inviare</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished">Feedback</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUILoginQRCode</name>
    <message>
        <source>Generate QR Code</source>
        <translation>Generazione codice QR</translation>
    </message>
    <message>
        <source>Unable to load
Please press &quot;Refresh&quot;</source>
        <translation>Impossibile caricare
Premi “Aggiorna”</translation>
    </message>
    <message>
        <source>Current QR Code
has expired
Please press &quot;Refresh&quot;</source>
        <translation>Il codice QR
è scaduto
Premi “Aggiorna”</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameAlertMsgList</name>
    <message>
        <source>All Activities</source>
        <translation>Tutte le attività</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>Filtra attività</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>Impossibile scaricare</translation>
    </message>
    <message>
        <source>No Alerts Today</source>
        <translation>Nessun avviso oggi</translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>Nessuna telecamera 
è associata a questo account
Associa prima una telecamera Nimbo Home 
nell’app sul telefono</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished">Avvisi</translation>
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
        <translation>Acquista spazio cloud</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>Leggi le condizioni del servizio &gt;</translation>
    </message>
</context>
<context>
    <name>CUIPinCodeInputWidget</name>
    <message>
        <source>Require PIN to access camera,enter your PIN</source>
        <translation>Per accedere alla telecamera serve il PIN. Inserisci il PIN</translation>
    </message>
    <message>
        <source>Incorrect PIN. %1 attempted, %2 remaining.</source>
        <translation>PIN errato. %1 tentativi, ne restano %2.</translation>
    </message>
    <message>
        <source>You have entered an incorrect PIN code 5 times
Please try again in %1 minutes or reset the camera</source>
        <translation>Hai inserito un PIN errato 5 volte
Riprova tra %1 minuti o reimposta la telecamera</translation>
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
        <translation>Cartella per foto/video della diretta:</translation>
    </message>
    <message>
        <source>Select the activity alerts path:</source>
        <translation>Cartella per gli avvisi di attività:</translation>
    </message>
    <message>
        <source>Select the Cloud Videos path:</source>
        <translation>Cartella per i video cloud:</translation>
    </message>
    <message>
        <source>Select the Microphone Name:</source>
        <translation>Seleziona il microfono:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The client cannot save files into this folder. Please choose another one.</source>
        <translation>Impossibile salvare file in questa cartella. Scegline un’altra.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished">Impostazioni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Reimposta password</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>Inserisci l’e-mail</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Codice (tocca per aggiornare)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Email Security code</source>
        <translation>Codice di sicurezza e-mail</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nuova password</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Conferma nuova password</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Formato password: da 8 a 16 caratteri, con almeno
tre dei seguenti tipi di carattere: numeri, 
maiuscole, minuscole, simboli</translation>
    </message>
    <message>
        <source>Reset password successfully
 Please login again</source>
        <translation>Password reimpostata
 Accedi di nuovo</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Formato account non valido</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Inserisci il codice di verifica</translation>
    </message>
    <message>
        <source>Security code has been sent to your email
%1 
Please verify the code within 10 minutes</source>
        <translation>Il codice di sicurezza è stato inviato al tuo indirizzo
%1 
Verificalo entro 10 minuti</translation>
    </message>
    <message>
        <source>Reset Password Send Email Fail</source>
        <translation>Impossibile inviare l’e-mail di reimpostazione</translation>
    </message>
    <message>
        <source>Enter Email Security code</source>
        <translation>Inserisci il codice di sicurezza e-mail</translation>
    </message>
    <message>
        <source>Enter New password</source>
        <translation>Inserisci la nuova password</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Formato password non valido (da 8 a 16 caratteri)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Formato password non valido</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Le password non coincidono</translation>
    </message>
    <message>
        <source>Reset Password Fail</source>
        <translation>Reimpostazione password non riuscita</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">E-mail</translation>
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
        <translation>Cambia lingua</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>Ricordami</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Password dimenticata</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>oppure accedi con</translation>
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
        <translation>Registrati</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Accesso in corso</translation>
    </message>
    <message>
        <source>Cancel login</source>
        <translation>Annulla accesso</translation>
    </message>
    <message>
        <source>Please scan QR Code with your phone</source>
        <translation>Scansiona il codice QR con il telefono</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Log in to Orbo Home app on your phone</source>
        <translation>Accedi all’app Orbo Home sul telefono</translation>
    </message>
    <message>
        <source>click&quot;</source>
        <translation>Tocca “</translation>
    </message>
    <message>
        <source>&quot;to scan QR code Log in on your PC</source>
        <translation>” per scansionare il codice QR e accedere sul PC</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>Cambia regione</translation>
    </message>
    <message>
        <source>Keep me logged in for next 7 days</source>
        <translation>Resta connesso per 7 giorni</translation>
    </message>
    <message>
        <source>Log in to Nimbo Home app on your phone</source>
        <translation>Accedi all’app Nimbo Home sul telefono</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Il nome utente è obbligatorio</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>La password è obbligatoria</translation>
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
        <translation>Telecamere</translation>
    </message>
    <message>
        <source>云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Avvisi</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Negozio</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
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
        <translation>Registrati a Nimbo</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>Inserisci l’e-mail</translation>
    </message>
    <message>
        <source>Enter username</source>
        <translation>Inserisci il nome utente</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Inserisci la password</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Conferma nuova password</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Codice (tocca per aggiornare)</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Formato password: da 8 a 16 caratteri, con almeno
tre dei seguenti tipi di carattere: numeri, 
maiuscole, minuscole, simboli</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Registrati</translation>
    </message>
    <message>
        <source>I have read and agree to the </source>
        <translation>Ho letto e accetto i </translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Termini di utilizzo</translation>
    </message>
    <message>
        <source>An activation link has been sent to 
your email address.</source>
        <translation>È stato inviato un link di attivazione 
al tuo indirizzo e-mail.</translation>
    </message>
    <message>
        <source>No activation link?</source>
        <translation>Non hai ricevuto il link di attivazione?</translation>
    </message>
    <message>
        <source>Resend email</source>
        <translation>Invia di nuovo l’e-mail</translation>
    </message>
    <message>
        <source>Why didn&apos;t I receive verification email?</source>
        <translation>Perché non ho ricevuto l’e-mail di verifica?</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Formato account non valido</translation>
    </message>
    <message>
        <source>Username can not more than 40</source>
        <translation>Il nome utente non può superare i 40 caratteri</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Formato password non valido (da 8 a 16 caratteri)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Formato password non valido</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Le password non coincidono</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Inserisci il codice di verifica</translation>
    </message>
    <message>
        <source>Confirm your registration within 30 minutes
using the activation link sent to your email
%1</source>
        <translation>Conferma la registrazione entro 30 minuti
con il link di attivazione inviato al tuo indirizzo
%1</translation>
    </message>
    <message>
        <source>Sign up Fail</source>
        <translation>Registrazione non riuscita</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">E-mail</translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished">Password</translation>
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
        <translation>Seleziona il tuo paese</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Seleziona lingua</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Tutte le telecamere</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Tap here to add a camera</source>
        <translation>Tocca qui per aggiungere una telecamera</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>Gruppo diretta</translation>
    </message>
    <message>
        <source>Failed to
get Cameras List </source>
        <translation>Impossibile
ottenere l’elenco delle telecamere </translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>Nessuna telecamera 
è associata a questo account
Associa prima una telecamera Nimbo Home 
nell’app sul telefono</translation>
    </message>
    <message>
        <source>You can create up to %1 camera groups ,
 you have created the maximum number of groups allowed</source>
        <translation>Puoi creare fino a %1 gruppi di telecamere,
 hai raggiunto il limite</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Telecamere</translation>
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
        <translation>Nuova versione disponibile</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Ricordamelo più tardi</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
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
        <translation>Download dell’ultima versione</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Download in corso</translation>
    </message>
    <message>
        <source>The installer could not be opened</source>
        <translation>Impossibile aprire l&apos;installer</translation>
    </message>
    <message>
        <source>It was saved as:</source>
        <translation>Salvato come:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUIUserInfoShow</name>
    <message>
        <source>Log out</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source> Camera(s)</source>
        <translation> telecamera/e</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowAlertMsg</name>
    <message>
        <source>Close alarm video</source>
        <translation>Chiudi video di allarme</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Precedente</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Successivo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Schermo intero</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Disattiva audio</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Attiva audio</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>Attività</translation>
    </message>
    <message>
        <source>This activities has no video</source>
        <translation>Questa attività non ha video</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>Impossibile scaricare</translation>
    </message>
    <message>
        <source>Unable to play this video</source>
        <translation>Impossibile riprodurre questo video</translation>
    </message>
    <message>
        <source>The link has expired, please retry after refreshing</source>
        <translation>Il link è scaduto. Aggiorna e riprova</translation>
    </message>
    <message>
        <source>There&apos;s no more</source>
        <translation>Non ce ne sono altri</translation>
    </message>
    <message>
        <source>Once the alarming files are cancelled from the cloud
you will not be able to preview them anymore.</source>
        <translation>Una volta eliminati dal cloud, i file di allarme
non potranno più essere visualizzati.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Non riuscito</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Riuscito</translation>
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
        <translation>Benvenuto in Nimbo Home per PC! Presto arriveranno altre funzioni...</translation>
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
        <translation>La telecamera non è in linea. Riconnettila</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Superato il limite di connessioni a questa telecamera
Riprova più tardi (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>Connessione alla telecamera non riuscita
Riconnettila (%1)</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>La telecamera è spenta. Attivala nell’app Nimbo Home</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Invio della richiesta non riuscito (%1)</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetOne</name>
    <message>
        <source>Please insert a micro SD card for storage</source>
        <translation>Inserisci una scheda microSD per l’archiviazione</translation>
    </message>
    <message>
        <source>No video found in the MicroSD card</source>
        <translation>Nessun video trovato sulla scheda microSD</translation>
    </message>
    <message>
        <source>No stored videos today</source>
        <translation>Nessun video salvato oggi</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oppure</translation>
    </message>
    <message>
        <source>All video in the MicroSD card have been played</source>
        <translation>Tutti i video della scheda microSD sono stati riprodotti</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>Scegli di nuovo la data</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>Torna alla diretta</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>La telecamera è spenta. Attivala nell’app Nimbo Home</translation>
    </message>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>La telecamera non è in linea. Riconnettila</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Superato il limite di connessioni a questa telecamera
Riprova più tardi (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>Connessione alla telecamera non riuscita
Riconnettila (%1)</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Invio della richiesta non riuscito (%1)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Your login session has expired, please log in again</source>
        <translation>La sessione è scaduta, accedi di nuovo</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Invio della richiesta non riuscito (%1)</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Il nome utente è obbligatorio</translation>
    </message>
    <message>
        <source>Invalid user id or password</source>
        <translation>Nome utente o password errati</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>La password è obbligatoria</translation>
    </message>
    <message>
        <source>Account not activated</source>
        <translation>Account non attivato</translation>
    </message>
    <message>
        <source>Login Fail</source>
        <translation>Accesso non riuscito</translation>
    </message>
    <message>
        <source>account format incorrect</source>
        <translation>Formato account non valido</translation>
    </message>
    <message>
        <source>account invalid</source>
        <translation>Account non valido</translation>
    </message>
    <message>
        <source>Account not exist</source>
        <translation>L’account non esiste</translation>
    </message>
    <message>
        <source>The email has been registered</source>
        <translation>Questa e-mail è già registrata</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>Password errata</translation>
    </message>
    <message>
        <source>Invalid validation code</source>
        <translation>Codice di verifica non valido</translation>
    </message>
    <message>
        <source>Verification code send fail</source>
        <translation>Invio del codice di verifica non riuscito</translation>
    </message>
    <message>
        <source>SMS Send too frequently</source>
        <translation>Troppi SMS inviati, riprova più tardi</translation>
    </message>
    <message>
        <source>SMS Send Fail</source>
        <translation>Invio SMS non riuscito</translation>
    </message>
    <message>
        <source>Email already binded</source>
        <translation>E-mail già associata</translation>
    </message>
    <message>
        <source>Get verification code fail</source>
        <translation>Impossibile ottenere il codice di verifica</translation>
    </message>
    <message>
        <source>Send Http Fail</source>
        <translation>Invio della richiesta non riuscito</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>Rilevamento movimento</translation>
    </message>
    <message>
        <source>Human Figure Detection</source>
        <translation>Rilevamento persone</translation>
    </message>
    <message>
        <source>Gesture Recognition</source>
        <translation>Riconoscimento dei gesti</translation>
    </message>
    <message>
        <source>Baby Crying</source>
        <translation>Pianto del bambino</translation>
    </message>
    <message>
        <source>Motion Tracking Alerts</source>
        <translation>Avvisi di tracciamento movimento</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Abnormal sound</source>
        <translation>Suono anomalo</translation>
    </message>
    <message>
        <source>Orbo Photo Notification</source>
        <translation>Notifica foto Orbo</translation>
    </message>
    <message>
        <source>Orbo Video Notification</source>
        <translation>Notifica video Orbo</translation>
    </message>
    <message>
        <source>Time Hourglass</source>
        <translation>Clessidra</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>Eliminazione non riuscita</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>1 mese</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>3 mesi</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth</source>
        <translation>6 mesi</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear</source>
        <translation>1 anno</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth</source>
        <translation>%1 mesi</translation>
    </message>
    <message>
        <source>Generate QRCode Fail</source>
        <translation>Impossibile generare il codice QR</translation>
    </message>
    <message>
        <source>Change Camera name fail</source>
        <translation>Impossibile rinominare la telecamera</translation>
    </message>
    <message>
        <source>Wifi name can not empty</source>
        <translation>Il nome della rete Wi-Fi non può essere vuoto</translation>
    </message>
    <message>
        <source>Wifi password is too long</source>
        <translation>La password Wi-Fi è troppo lunga</translation>
    </message>
    <message>
        <source>Camera name can not be empty</source>
        <translation>Il nome della telecamera non può essere vuoto</translation>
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
        <translation type="unfinished">Ripristina</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Chiudi</translation>
    </message>
</context>
</TS>
