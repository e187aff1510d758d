<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CCameraShowCloudStorageControl</name>
    <message>
        <source>%1 hrs %2 mins %3 secs video has been selected</source>
        <translation>%1 h %2 min %3 s de vidéo sélectionnées</translation>
    </message>
    <message>
        <source>Please reset your delete window in 1 hour</source>
        <translation>Choisissez une plage de suppression d’une heure au plus</translation>
    </message>
    <message>
        <source>The most recent 1 hour of footage cannot be deleted</source>
        <translation>Les enregistrements de la dernière heure ne peuvent pas être supprimés</translation>
    </message>
    <message>
        <source>The time period you selected contains no videos
Please reselect and try again</source>
        <translation>Aucune vidéo dans la période choisie
Choisissez-en une autre et réessayez</translation>
    </message>
    <message>
        <source>Please reset your download window in 1 hour</source>
        <translation>Choisissez une plage de téléchargement d’une heure au plus</translation>
    </message>
    <message>
        <source>Are you sure you wish to
delete the selected videos?</source>
        <translation>Voulez-vous vraiment
supprimer les vidéos sélectionnées ?</translation>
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
        <translation>Connexion</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Déconnectée</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>Non pris en charge</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Éteinte</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Établissement d’un canal sécurisé…</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Direct</translation>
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
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Commande d’orientation</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activer le son</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Please use the keyboard to control</source>
        <translation>Utilisez les flèches du clavier pour la diriger</translation>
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
        <translation>Expiré</translation>
    </message>
    <message>
        <source>Current service has expired.Renew immediately</source>
        <translation>Le service actuel a expiré. Renouvelez-le maintenant</translation>
    </message>
    <message>
        <source>%1 days left on Nimbo Cloud</source>
        <translation>Il reste %1 jours de Nimbo Cloud</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>Échec de la suppression</translation>
    </message>
    <message>
        <source>%1/%2 No videos uploaded</source>
        <translation>%1/%2 Aucune vidéo envoyée</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 h %4 min de vidéo enregistrées</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>Non acheté</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En cours d’utilisation</translation>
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
        <translation>Impossible d’activer le son</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>Échec de l’autorisation.
Si vous avez déjà le dernier micrologiciel,
éteignez la caméra puis rallumez-la.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Non autorisé. Installez le dernier micrologiciel.
Si la dernière version est déjà installée,
éteignez la caméra puis rallumez-la.</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Suivi de mouvement en cours</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Patrouille automatique en cours</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicOne</name>
    <message>
        <source> Seconds</source>
        <translation> secondes</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>Impossible d’activer le son</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>Échec de l’autorisation.
Si vous avez déjà le dernier micrologiciel,
éteignez la caméra puis rallumez-la.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Non autorisé. Installez le dernier micrologiciel.
Si la dernière version est déjà installée,
éteignez la caméra puis rallumez-la.</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>Carte microSD</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Suivi de mouvement en cours</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Patrouille automatique en cours</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>No MicroSD Card</source>
        <translation>Pas de carte microSD</translation>
    </message>
    <message>
        <source>No card detected</source>
        <translation>Aucune carte détectée</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 h %4 min de vidéo enregistrées</translation>
    </message>
    <message>
        <source>%1/%2 No video in the MicroSD card</source>
        <translation>%1/%2 Aucune vidéo sur la carte microSD</translation>
    </message>
</context>
<context>
    <name>CCameraShowOne</name>
    <message>
        <source>Cloud Videos</source>
        <translation>Vidéos cloud</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>Carte microSD</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Retour au direct</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Fermer la fenêtre du direct</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Prendre une photo</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Commande d’orientation</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activer le son</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Déconnectée</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>Non pris en charge</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Éteinte</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Établissement d’un canal sécurisé…</translation>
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
        <translation>Lecture</translation>
    </message>
    <message>
        <source>live</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>Ne plus me le rappeler</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>Échec de la prise de photo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>Votre photo a été enregistrée dans</translation>
    </message>
    <message>
        <source>Video recording failed</source>
        <translation>Échec de l’enregistrement vidéo</translation>
    </message>
    <message>
        <source>Your video has been saved to</source>
        <translation>Votre vidéo a été enregistrée dans</translation>
    </message>
    <message>
        <source>The video reaches 30 minute maximum record time and has been saved to</source>
        <translation>La vidéo a atteint la durée maximale de 30 minutes et a été enregistrée dans</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>Enregistrement annulé</translation>
    </message>
    <message>
        <source>You are recording a video. If you navigate away from this page, you will stop recording and the video will be saved. Do you want to leave this page?</source>
        <translation>Un enregistrement vidéo est en cours. Si vous quittez cette page, l’enregistrement s’arrête et la vidéo est enregistrée. Voulez-vous quitter cette page ?</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Quitter</translation>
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
        <translation>Caméra</translation>
    </message>
</context>
<context>
    <name>CCloudStorageWatchFailWidget</name>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Échec de l’envoi de la requête (%1)</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation type="unfinished">Choisissez une autre date</translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished">ou</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation type="unfinished">Retour au direct</translation>
    </message>
</context>
<context>
    <name>CDlgCloudStorageWatchLeadBuy</name>
    <message>
        <source>Renew</source>
        <translation>Renouveler</translation>
    </message>
    <message>
        <source>Cloud plan renewal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>Waiting for download</source>
        <translation>En attente de téléchargement</translation>
    </message>
    <message>
        <source>Download in progress</source>
        <translation>Téléchargement en cours</translation>
    </message>
    <message>
        <source>Download complete</source>
        <translation>Téléchargement terminé</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Échec du téléchargement</translation>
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
        <translation type="unfinished">Annuler</translation>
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
        <translation>Modifier le groupe</translation>
    </message>
    <message>
        <source>Cancel group</source>
        <translation>Dissoudre le groupe</translation>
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
        <translation>Impossible d’enregistrer la mise à jour sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Download failed, please try again</source>
        <translation>Échec du téléchargement, veuillez réessayer</translation>
    </message>
    <message>
        <source>The file was damaged and deleted</source>
        <translation>Le fichier était endommagé et a été supprimé</translation>
    </message>
</context>
<context>
    <name>CMenuSelectCloudStoragePlaySpeed</name>
    <message>
        <source>32X</source>
        <translation>x32</translation>
    </message>
    <message>
        <source>16X</source>
        <translation>x16</translation>
    </message>
    <message>
        <source>8X</source>
        <translation>x8</translation>
    </message>
    <message>
        <source>4X</source>
        <translation>x4</translation>
    </message>
    <message>
        <source>1X</source>
        <translation>x1</translation>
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
        <translation>x8</translation>
    </message>
    <message>
        <source>4X</source>
        <translation>x4</translation>
    </message>
    <message>
        <source>1X</source>
        <translation>x1</translation>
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
        <translation type="unfinished">Qualité</translation>
    </message>
</context>
<context>
    <name>CPBaseCameraStateMgr</name>
    <message>
        <source>This is as far as I can go!</source>
        <translation>Je ne peux pas aller plus loin !</translation>
    </message>
    <message>
        <source>Video quality will be lowered because the network is busy</source>
        <translation>Le réseau est saturé : la qualité vidéo va baisser</translation>
    </message>
</context>
<context>
    <name>CPlaybackButtonWords</name>
    <message>
        <source>Rewind</source>
        <translation>Retour rapide</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>Avance rapide</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CQZLoginOAuth</name>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Login with RW account</source>
        <translation>Se connecter avec un compte RW</translation>
    </message>
    <message>
        <source>Login with Facebook account</source>
        <translation>Se connecter avec Facebook</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement…</translation>
    </message>
    <message>
        <source>Unable to load, please try again</source>
        <translation>Chargement impossible, veuillez réessayer</translation>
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
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUIAlertMsgListFilterSet</name>
    <message>
        <source>All Activities</source>
        <translation>Toutes les activités</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>Toutes les caméras</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation type="unfinished">Filtrer les activités</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Caméras</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation type="unfinished">Activités</translation>
    </message>
</context>
<context>
    <name>CUIBindDeviceMain</name>
    <message>
        <source>Make sure providing valid WiFi password</source>
        <translation>Vérifiez le mot de passe Wi-Fi</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few second.</source>
        <translation>Maintenez le bouton de réinitialisation enfoncé avec une épingle &lt;br/&gt;pendant quelques secondes.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please wait 20 seconds&lt;br/&gt;until you hear&amp;quot; Waiting to connect&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Patientez 20 secondes&lt;br/&gt;jusqu’à entendre « En attente de connexion ».&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you did not hear anything, tap here</source>
        <translation>Si vous n’avez rien entendu, touchez ici</translation>
    </message>
    <message>
        <source>I heard &quot;Waiting to connect&quot;</source>
        <translation>J’ai entendu « En attente de connexion »</translation>
    </message>
    <message>
        <source>Please enter Wifi name</source>
        <translation>Saisissez le nom du Wi-Fi</translation>
    </message>
    <message>
        <source>Note: Please make sure your device supports 5G Wi-Fi.</source>
        <translation>Remarque : vérifiez que votre appareil prend en charge le Wi-Fi 5 GHz.</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>Saisissez le mot de passe</translation>
    </message>
    <message>
        <source>Tips: Place camera close to the router.</source>
        <translation>Conseil : placez la caméra près du routeur.</translation>
    </message>
    <message>
        <source>Minimum network requirement</source>
        <translation>Configuration réseau minimale</translation>
    </message>
    <message>
        <source>Please choose Wi-Fi</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Reset the camera</source>
        <translation>Réinitialiser la caméra</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few seconds.</source>
        <translation>Maintenez le bouton de réinitialisation enfoncé avec une épingle &lt;br/&gt;pendant quelques secondes.</translation>
    </message>
    <message>
        <source>Reset is successful</source>
        <translation>Réinitialisation réussie</translation>
    </message>
    <message>
        <source>QR code faces camera directly</source>
        <translation>Placez le code QR face à la caméra</translation>
    </message>
    <message>
        <source>Invalid QR Code</source>
        <translation>Code QR non valide</translation>
    </message>
    <message>
        <source>Press to refresh</source>
        <translation>Appuyez pour actualiser</translation>
    </message>
    <message>
        <source>If you hear &quot;QR Code scan is successful&quot;, please press next</source>
        <translation>Si vous entendez « Code QR scanné », appuyez sur Suivant</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Retrieving Pairing Status</source>
        <translation>Récupération de l’état de l’association</translation>
    </message>
    <message>
        <source>Pairing process takes about 1-2 minutes Please wait...</source>
        <translation>L’association prend environ 1 à 2 minutes. Patientez…</translation>
    </message>
    <message>
        <source>I heard &quot;Wi-Fi password error&quot;</source>
        <translation>J’ai entendu « Mot de passe Wi-Fi incorrect »</translation>
    </message>
    <message>
        <source>I heard &quot;Invaid QR code&quot;?</source>
        <translation>J’ai entendu « Code QR non valide » ?</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Félicitations !</translation>
    </message>
    <message>
        <source>Camera name</source>
        <translation>Nom de la caméra</translation>
    </message>
    <message>
        <source>Living room</source>
        <translation>Salon</translation>
    </message>
    <message>
        <source>Bedroom</source>
        <translation>Chambre</translation>
    </message>
    <message>
        <source>Kitchen</source>
        <translation>Cuisine</translation>
    </message>
    <message>
        <source>Garden</source>
        <translation>Jardin</translation>
    </message>
    <message>
        <source>Front door</source>
        <translation>Porte d’entrée</translation>
    </message>
    <message>
        <source>Patio</source>
        <translation>Terrasse</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Débarras</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Fail to load
Please reset the camera</source>
        <translation>Échec du chargement
Réinitialisez la caméra</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Make sure connecting to non-5G WiFi bands, 
 and also providing valid WiFi password</source>
        <translation>Connectez-vous à un Wi-Fi hors bande 5 GHz 
 et vérifiez le mot de passe Wi-Fi</translation>
    </message>
    <message>
        <source>Type your password again.</source>
        <translation>Saisissez à nouveau le mot de passe.</translation>
    </message>
    <message>
        <source>Weak WiFi signal, please move device or cell phone 
 closer to WiFi router, or try rebooting WiFi router</source>
        <translation>Signal Wi-Fi faible : rapprochez l’appareil ou le téléphone 
 du routeur, ou redémarrez le routeur</translation>
    </message>
    <message>
        <source>Disable MAC address filtering or blacklist 
 disable AP isolation 
 disable invisible SSID</source>
        <translation>Désactivez le filtrage MAC ou la liste noire 
 désactivez l’isolation AP 
 désactivez le SSID masqué</translation>
    </message>
    <message>
        <source>A camera that has not been used for a while may need a firmware upgrade by hand:
%1</source>
        <translation>Une caméra inutilisée depuis un moment peut nécessiter une mise à jour manuelle du micrologiciel :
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
        <translation>Les alertes d’activité ne sont conservées que 7 jours</translation>
    </message>
    <message>
        <source>The date you selected is not in the storage time range</source>
        <translation>La date choisie n’est pas dans la période de stockage</translation>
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
        <translation>Di</translation>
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
        <translation>Je</translation>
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
        <translation>Aucun abonnement pour le moment</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>Abonnements</translation>
    </message>
    <message>
        <source>Payment date:%1</source>
        <translation>Date de paiement : %1</translation>
    </message>
    <message>
        <source>Service valid: %1 - %2</source>
        <translation>Service valable : %1 - %2</translation>
    </message>
    <message>
        <source>Nimbo Cloud Service subscription has expired</source>
        <translation>Votre abonnement Nimbo Cloud a expiré</translation>
    </message>
    <message>
        <source>%1 days left on your service subscription</source>
        <translation>Il reste %1 jours à votre abonnement</translation>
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
        <translation type="unfinished">Fermer</translation>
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
        <translation>Choisissez la date de lecture de la carte microSD</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreate</name>
    <message>
        <source>Pick your cameras to view:</source>
        <translation>Choisissez les caméras à afficher :</translation>
    </message>
    <message>
        <source>Enter the group name</source>
        <translation>Saisissez le nom du groupe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>View up to %1 cameras simultaneously</source>
        <translation>Affichez jusqu’à %1 caméras à la fois</translation>
    </message>
    <message>
        <source>Please enter group name</source>
        <translation>Saisissez le nom du groupe</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation type="unfinished">Groupe de direct</translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished">Rechercher</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreateSelectType</name>
    <message>
        <source>Choose your viewing preference</source>
        <translation>Choisissez l’affichage</translation>
    </message>
    <message>
        <source>4-Camera Feed</source>
        <translation>4 caméras</translation>
    </message>
    <message>
        <source>9-Camera Feed</source>
        <translation>9 caméras</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUICameraPTZDirection</name>
    <message>
        <source>Navigation Control</source>
        <translation type="unfinished">Commande d’orientation</translation>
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
        <translation>Annuler</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>The video has recorded %1:%2:%3</source>
        <translation>Enregistré : %1:%2:%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished">Enregistrement</translation>
    </message>
</context>
<context>
    <name>CUICameraShowMainWidget</name>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Fermer la fenêtre du direct</translation>
    </message>
    <message>
        <source> Seconds</source>
        <translation> secondes</translation>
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
        <translation>Continuer</translation>
    </message>
    <message>
        <source>You have been inactive for 30 minutes. Do you wish to continue?(%1)</source>
        <translation>Aucune activité depuis 30 minutes. Voulez-vous continuer ? (%1)</translation>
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
        <translation>Impossible d’aller plus loin</translation>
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
        <translation>Cette caméra n’est plus associée à votre compte</translation>
    </message>
    <message>
        <source>CUICloudStorageBuy</source>
        <translation>Acheter le stockage cloud</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>Échec du chargement</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>Vous avez une commande en attente : réglez-la sur votre téléphone</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>Impossible de créer la commande</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>Le code de service n’est pas valide, veuillez réessayer</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>Impossible de lire l’état du code de service</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>Service de ce code : %1, enregistrement cloud en continu sur %2 jours</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>Période de service : %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>Utiliser le code de service ?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>Impossible d’envoyer la requête</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>Votre paiement n’est pas encore arrivé. Si vous avez déjà payé, patientez un instant ou contactez le service client.</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>Échec du paiement</translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished">Boutique</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>CUICloudStorageBuyChargeUse</source>
        <translation>Utiliser un code de service</translation>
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
        <translation>Saisissez le code de service</translation>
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
        <translation type="unfinished">Fermer</translation>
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
        <translation>Acheter pour %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1 (enregistrement cloud en continu sur %2 jours)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>Pour cette offre uniquement</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>Toute offre</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>Pour toutes les offres</translation>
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
        <translation>Acheter le stockage cloud</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>CUICloudStorageBuyProductConfirm</source>
        <translation>Confirmer la commande</translation>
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
        <translation>%1 bons de réduction disponibles</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>Aucun bon de réduction disponible</translation>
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
        <translation>Caméra : %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>Service : %1, enregistrement cloud en continu sur %2 jours</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>Période de service : %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>Montant de la commande : %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>Économie : %1</translation>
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
        <translation>Acheter le stockage cloud</translation>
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
        <translation>Période de service de cet achat : %3/%2/%1-%6/%5/%4</translation>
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
        <translation>Conserve les vidéos des %1 derniers jours</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>Économisez %1</translation>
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
        <translation>%1, enregistrement cloud en continu sur %2 jours</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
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
        <translation>Achat réussi</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>Numéro de commande : %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>Date de commande : %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>Caméra : %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>Service : %1, enregistrement cloud en continu sur %2 jours</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>Période de service : %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>Montant payé : %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>%1 économisés</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>Montant payé : %1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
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
        <translation>Aucune vidéo en attente de téléchargement</translation>
    </message>
    <message>
        <source>Empty download records</source>
        <translation>Vider la liste des téléchargements</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageImageShow</name>
    <message>
        <source>Evening</source>
        <translation>Soir</translation>
    </message>
    <message>
        <source>Afternoon</source>
        <translation>Après-midi</translation>
    </message>
    <message>
        <source>Morning</source>
        <translation>Matin</translation>
    </message>
    <message>
        <source>Early morning</source>
        <translation>Petit matin</translation>
    </message>
    <message>
        <source>Cloud Image</source>
        <translation>Images cloud</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>Aucune image</translation>
    </message>
    <message>
        <source>load fail</source>
        <translation>Échec du chargement</translation>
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
        <translation type="unfinished">Fermer</translation>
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
        <translation>Miniature</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Retour au direct</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Prendre une photo</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activer le son</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Déconnectée</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Secured download in progress...</source>
        <translation>Téléchargement sécurisé en cours…</translation>
    </message>
    <message>
        <source>Videos download in progress...</source>
        <translation>Chargement des vidéos…</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>Non pris en charge</translation>
    </message>
    <message>
        <source>Your firmware does not support cloud storage, </source>
        <translation>Votre micrologiciel ne prend pas en charge le stockage cloud, </translation>
    </message>
    <message>
        <source>Please update your firmware.</source>
        <translation>Mettez à jour le micrologiciel.</translation>
    </message>
    <message>
        <source>How to update？</source>
        <translation>Comment mettre à jour ?</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>Non acheté</translation>
    </message>
    <message>
        <source>You are currently not subscribed.</source>
        <translation>Vous n’êtes abonné à aucun service.</translation>
    </message>
    <message>
        <source>Click here to subscribe.</source>
        <translation>Cliquez ici pour vous abonner.</translation>
    </message>
    <message>
        <source>Nimbo Cloud is not currently activated on this camera
Subscribe for  Orbo Cloud now!</source>
        <translation>Nimbo Cloud n’est pas activé sur cette caméra
Abonnez-vous dès maintenant à Orbo Cloud !</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Expiré</translation>
    </message>
    <message>
        <source>Current service has expired.</source>
        <translation>Le service actuel a expiré.</translation>
    </message>
    <message>
        <source>Renew immediately</source>
        <translation>Renouveler maintenant</translation>
    </message>
    <message>
        <source>Current service has expired</source>
        <translation>Le service actuel a expiré</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>Fail to play</source>
        <translation>Échec de la lecture</translation>
    </message>
    <message>
        <source>No videos uploaded to Nimbo Cloud today</source>
        <translation>Aucune vidéo envoyée sur Nimbo Cloud aujourd’hui</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>No more videos from today</source>
        <translation>Plus d’autres vidéos aujourd’hui</translation>
    </message>
    <message>
        <source>Please choose this camera from the Nimbo Home App in your phone, </source>
        <translation>Choisissez cette caméra dans l’application Nimbo Home de votre téléphone, </translation>
    </message>
    <message>
        <source>and click</source>
        <translation>puis touchez</translation>
    </message>
    <message>
        <source>settings-Camera Settings-Firmware Version</source>
        <translation>Paramètres &gt; Paramètres de la caméra &gt; Version du micrologiciel</translation>
    </message>
    <message>
        <source>to update the firmware.</source>
        <translation>pour mettre à jour le micrologiciel.</translation>
    </message>
    <message>
        <source>How to update?</source>
        <translation>Comment mettre à jour ?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>Cette caméra n’est plus associée à votre compte</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>Échec de la prise de photo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>Votre photo a été enregistrée dans</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>Ne plus me le rappeler</translation>
    </message>
    <message>
        <source>Play the video at the select time</source>
        <translation>Lire la vidéo à partir de l’heure choisie</translation>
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
        <translation>Informations sur la caméra</translation>
    </message>
    <message>
        <source>Camera Name:</source>
        <translation>Nom de la caméra :</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>Nom du groupe :</translation>
    </message>
    <message>
        <source>Camera Information:</source>
        <translation>Informations sur la caméra :</translation>
    </message>
    <message>
        <source>There are no active cameras
selected
Please select a camera to view
in the list</source>
        <translation>Aucune caméra
sélectionnée
Choisissez une caméra
dans la liste</translation>
    </message>
    <message>
        <source>Live Feeds:%1</source>
        <translation>Directs : %1</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfoCameraGroupItem</name>
    <message>
        <source>Camera Name:</source>
        <translation>Nom de la caméra :</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID :</translation>
    </message>
</context>
<context>
    <name>CUIFeedBack</name>
    <message>
        <source>Contact info required!</source>
        <translation>Coordonnées obligatoires !</translation>
    </message>
    <message>
        <source>Send system log</source>
        <translation>Envoyer le journal système</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions</source>
        <translation>Merci pour votre avis. Nous améliorons sans cesse nos produits et vos suggestions nous sont précieuses</translation>
    </message>
    <message>
        <source>Please enter your questions or suggestions</source>
        <translation>Saisissez vos questions ou suggestions</translation>
    </message>
    <message>
        <source>Submit successful, thank you!</source>
        <translation>Envoi réussi, merci !</translation>
    </message>
    <message>
        <source>Unable to submit</source>
        <translation>Envoi impossible</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished">Avis</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUILoginQRCode</name>
    <message>
        <source>Generate QR Code</source>
        <translation>Génération du code QR</translation>
    </message>
    <message>
        <source>Unable to load
Please press &quot;Refresh&quot;</source>
        <translation>Chargement impossible
Appuyez sur « Actualiser »</translation>
    </message>
    <message>
        <source>Current QR Code
has expired
Please press &quot;Refresh&quot;</source>
        <translation>Le code QR
a expiré
Appuyez sur « Actualiser »</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameAlertMsgList</name>
    <message>
        <source>All Activities</source>
        <translation>Toutes les activités</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>Filtrer les activités</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>Téléchargement impossible</translation>
    </message>
    <message>
        <source>No Alerts Today</source>
        <translation>Aucune alerte aujourd’hui</translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>Aucune caméra 
n’est associée à ce compte
Associez d’abord une caméra Nimbo Home 
dans l’application mobile</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished">Alertes</translation>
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
        <translation>Acheter du stockage cloud</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>Lire les conditions du service &gt;</translation>
    </message>
</context>
<context>
    <name>CUIPinCodeInputWidget</name>
    <message>
        <source>Require PIN to access camera,enter your PIN</source>
        <translation>Un code PIN est nécessaire pour accéder à la caméra. Saisissez votre PIN</translation>
    </message>
    <message>
        <source>Incorrect PIN. %1 attempted, %2 remaining.</source>
        <translation>PIN incorrect. %1 essai(s), %2 restant(s).</translation>
    </message>
    <message>
        <source>You have entered an incorrect PIN code 5 times
Please try again in %1 minutes or reset the camera</source>
        <translation>Vous avez saisi un PIN incorrect 5 fois
Réessayez dans %1 minutes ou réinitialisez la caméra</translation>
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
        <translation>Dossier des photos/vidéos du direct :</translation>
    </message>
    <message>
        <source>Select the activity alerts path:</source>
        <translation>Dossier des alertes d’activité :</translation>
    </message>
    <message>
        <source>Select the Cloud Videos path:</source>
        <translation>Dossier des vidéos cloud :</translation>
    </message>
    <message>
        <source>Select the Microphone Name:</source>
        <translation>Choisissez le microphone :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The client cannot save files into this folder. Please choose another one.</source>
        <translation>Impossible d’enregistrer des fichiers dans ce dossier. Choisissez-en un autre.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished">Paramètres</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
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
        <translation>Réinitialiser le mot de passe</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>Saisissez votre e-mail</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Code (touchez pour actualiser)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Email Security code</source>
        <translation>Code de sécurité e-mail</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirmer le nouveau mot de passe</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Format du mot de passe : 8 à 16 caractères, avec au moins
trois des types suivants : chiffres, 
majuscules, minuscules, symboles</translation>
    </message>
    <message>
        <source>Reset password successfully
 Please login again</source>
        <translation>Mot de passe réinitialisé
 Veuillez vous reconnecter</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Format de compte incorrect</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Saisissez le code de vérification</translation>
    </message>
    <message>
        <source>Security code has been sent to your email
%1 
Please verify the code within 10 minutes</source>
        <translation>Le code de sécurité a été envoyé à votre adresse
%1 
Validez-le dans les 10 minutes</translation>
    </message>
    <message>
        <source>Reset Password Send Email Fail</source>
        <translation>Impossible d’envoyer l’e-mail de réinitialisation</translation>
    </message>
    <message>
        <source>Enter Email Security code</source>
        <translation>Saisissez le code de sécurité reçu par e-mail</translation>
    </message>
    <message>
        <source>Enter New password</source>
        <translation>Saisissez le nouveau mot de passe</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Format de mot de passe incorrect (8 à 16 caractères)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Format de mot de passe incorrect</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>Reset Password Fail</source>
        <translation>Échec de la réinitialisation du mot de passe</translation>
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
        <translation>Changer de langue</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>Se souvenir de moi</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Mot de passe oublié</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>ou connectez-vous avec</translation>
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
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Connexion en cours</translation>
    </message>
    <message>
        <source>Cancel login</source>
        <translation>Annuler la connexion</translation>
    </message>
    <message>
        <source>Please scan QR Code with your phone</source>
        <translation>Scannez le code QR avec votre téléphone</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Log in to Orbo Home app on your phone</source>
        <translation>Connectez-vous à l’application Orbo Home sur votre téléphone</translation>
    </message>
    <message>
        <source>click&quot;</source>
        <translation>Touchez «&#xa0;</translation>
    </message>
    <message>
        <source>&quot;to scan QR code Log in on your PC</source>
        <translation>&#xa0;» pour scanner le code QR et vous connecter sur votre PC</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>Changer de région</translation>
    </message>
    <message>
        <source>Keep me logged in for next 7 days</source>
        <translation>Rester connecté pendant 7 jours</translation>
    </message>
    <message>
        <source>Log in to Nimbo Home app on your phone</source>
        <translation>Connectez-vous à l’application Nimbo Home sur votre téléphone</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Le nom d’utilisateur est obligatoire</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>Le mot de passe est obligatoire</translation>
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
        <translation>Caméras</translation>
    </message>
    <message>
        <source>云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Alertes</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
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
        <translation>S’inscrire à Nimbo</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>Saisissez votre e-mail</translation>
    </message>
    <message>
        <source>Enter username</source>
        <translation>Saisissez le nom d’utilisateur</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Saisissez le mot de passe</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirmer le nouveau mot de passe</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Code (touchez pour actualiser)</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Format du mot de passe : 8 à 16 caractères, avec au moins
trois des types suivants : chiffres, 
majuscules, minuscules, symboles</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>I have read and agree to the </source>
        <translation>J’ai lu et j’accepte les </translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Conditions d’utilisation</translation>
    </message>
    <message>
        <source>An activation link has been sent to 
your email address.</source>
        <translation>Un lien d’activation a été envoyé 
à votre adresse e-mail.</translation>
    </message>
    <message>
        <source>No activation link?</source>
        <translation>Pas reçu de lien d’activation ?</translation>
    </message>
    <message>
        <source>Resend email</source>
        <translation>Renvoyer l’e-mail</translation>
    </message>
    <message>
        <source>Why didn&apos;t I receive verification email?</source>
        <translation>Pourquoi n’ai-je pas reçu l’e-mail de vérification ?</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Format de compte incorrect</translation>
    </message>
    <message>
        <source>Username can not more than 40</source>
        <translation>Le nom d’utilisateur ne peut pas dépasser 40 caractères</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Format de mot de passe incorrect (8 à 16 caractères)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Format de mot de passe incorrect</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Saisissez le code de vérification</translation>
    </message>
    <message>
        <source>Confirm your registration within 30 minutes
using the activation link sent to your email
%1</source>
        <translation>Confirmez votre inscription sous 30 minutes
avec le lien d’activation envoyé à votre adresse
%1</translation>
    </message>
    <message>
        <source>Sign up Fail</source>
        <translation>Échec de l’inscription</translation>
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
        <translation type="unfinished">Mot de passe</translation>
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
        <translation>Choisissez votre pays</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Choisir la langue</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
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
        <translation>Toutes les caméras</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Tap here to add a camera</source>
        <translation>Touchez ici pour ajouter une caméra</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>Groupe de direct</translation>
    </message>
    <message>
        <source>Failed to
get Cameras List </source>
        <translation>Impossible
d’obtenir la liste des caméras </translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>Aucune caméra 
n’est associée à ce compte
Associez d’abord une caméra Nimbo Home 
dans l’application mobile</translation>
    </message>
    <message>
        <source>You can create up to %1 camera groups ,
 you have created the maximum number of groups allowed</source>
        <translation>Vous pouvez créer jusqu’à %1 groupes de caméras,
 le maximum est atteint</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Caméras</translation>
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
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Me le rappeler plus tard</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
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
        <translation>Téléchargement de la dernière version</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>The installer could not be opened</source>
        <translation>Impossible d&apos;ouvrir l&apos;installateur</translation>
    </message>
    <message>
        <source>It was saved as:</source>
        <translation>Enregistré sous :</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUIUserInfoShow</name>
    <message>
        <source>Log out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source> Camera(s)</source>
        <translation> caméra(s)</translation>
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
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowAlertMsg</name>
    <message>
        <source>Close alarm video</source>
        <translation>Fermer la vidéo d’alarme</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédente</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activer le son</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>Activités</translation>
    </message>
    <message>
        <source>This activities has no video</source>
        <translation>Cette activité n’a pas de vidéo</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>Téléchargement impossible</translation>
    </message>
    <message>
        <source>Unable to play this video</source>
        <translation>Impossible de lire cette vidéo</translation>
    </message>
    <message>
        <source>The link has expired, please retry after refreshing</source>
        <translation>Le lien a expiré. Actualisez puis réessayez</translation>
    </message>
    <message>
        <source>There&apos;s no more</source>
        <translation>Il n’y en a pas d’autre</translation>
    </message>
    <message>
        <source>Once the alarming files are cancelled from the cloud
you will not be able to preview them anymore.</source>
        <translation>Une fois les fichiers d’alarme supprimés du cloud,
vous ne pourrez plus les visionner.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Réussi</translation>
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
        <translation>Bienvenue dans Nimbo Home pour PC ! D’autres fonctions arrivent bientôt…</translation>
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
        <translation>La caméra est hors ligne. Reconnectez-la</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Trop de connexions à cette caméra
Réessayez plus tard (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>Échec de la connexion à la caméra
Reconnectez-la (%1)</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>La caméra est éteinte. Activez-la dans l’application Nimbo Home</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Échec de l’envoi de la requête (%1)</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetOne</name>
    <message>
        <source>Please insert a micro SD card for storage</source>
        <translation>Insérez une carte microSD pour le stockage</translation>
    </message>
    <message>
        <source>No video found in the MicroSD card</source>
        <translation>Aucune vidéo trouvée sur la carte microSD</translation>
    </message>
    <message>
        <source>No stored videos today</source>
        <translation>Aucune vidéo enregistrée aujourd’hui</translation>
    </message>
    <message>
        <source>or</source>
        <translation>ou</translation>
    </message>
    <message>
        <source>All video in the MicroSD card have been played</source>
        <translation>Toutes les vidéos de la carte microSD ont été lues</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>Choisissez une autre date</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>Retour au direct</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>La caméra est éteinte. Activez-la dans l’application Nimbo Home</translation>
    </message>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>La caméra est hors ligne. Reconnectez-la</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Trop de connexions à cette caméra
Réessayez plus tard (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>Échec de la connexion à la caméra
Reconnectez-la (%1)</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Échec de l’envoi de la requête (%1)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Your login session has expired, please log in again</source>
        <translation>Votre session a expiré, veuillez vous reconnecter</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>Échec de l’envoi de la requête (%1)</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Le nom d’utilisateur est obligatoire</translation>
    </message>
    <message>
        <source>Invalid user id or password</source>
        <translation>Identifiant ou mot de passe incorrect</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>Le mot de passe est obligatoire</translation>
    </message>
    <message>
        <source>Account not activated</source>
        <translation>Compte non activé</translation>
    </message>
    <message>
        <source>Login Fail</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>account format incorrect</source>
        <translation>Format de compte incorrect</translation>
    </message>
    <message>
        <source>account invalid</source>
        <translation>Compte non valide</translation>
    </message>
    <message>
        <source>Account not exist</source>
        <translation>Ce compte n’existe pas</translation>
    </message>
    <message>
        <source>The email has been registered</source>
        <translation>Cette adresse e-mail est déjà inscrite</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>Mot de passe incorrect</translation>
    </message>
    <message>
        <source>Invalid validation code</source>
        <translation>Code de vérification non valide</translation>
    </message>
    <message>
        <source>Verification code send fail</source>
        <translation>Échec de l’envoi du code de vérification</translation>
    </message>
    <message>
        <source>SMS Send too frequently</source>
        <translation>Trop de SMS envoyés, réessayez plus tard</translation>
    </message>
    <message>
        <source>SMS Send Fail</source>
        <translation>Échec de l’envoi du SMS</translation>
    </message>
    <message>
        <source>Email already binded</source>
        <translation>Cette adresse e-mail est déjà associée</translation>
    </message>
    <message>
        <source>Get verification code fail</source>
        <translation>Impossible d’obtenir le code de vérification</translation>
    </message>
    <message>
        <source>Send Http Fail</source>
        <translation>Échec de l’envoi de la requête</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>Détection de mouvement</translation>
    </message>
    <message>
        <source>Human Figure Detection</source>
        <translation>Détection de personnes</translation>
    </message>
    <message>
        <source>Gesture Recognition</source>
        <translation>Reconnaissance des gestes</translation>
    </message>
    <message>
        <source>Baby Crying</source>
        <translation>Pleurs de bébé</translation>
    </message>
    <message>
        <source>Motion Tracking Alerts</source>
        <translation>Alertes de suivi de mouvement</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Abnormal sound</source>
        <translation>Son anormal</translation>
    </message>
    <message>
        <source>Orbo Photo Notification</source>
        <translation>Notification photo Orbo</translation>
    </message>
    <message>
        <source>Orbo Video Notification</source>
        <translation>Notification vidéo Orbo</translation>
    </message>
    <message>
        <source>Time Hourglass</source>
        <translation>Sablier</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>Échec de la suppression</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>1 mois</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>3 mois</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth</source>
        <translation>6 mois</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear</source>
        <translation>1 an</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth</source>
        <translation>%1 mois</translation>
    </message>
    <message>
        <source>Generate QRCode Fail</source>
        <translation>Impossible de générer le code QR</translation>
    </message>
    <message>
        <source>Change Camera name fail</source>
        <translation>Impossible de renommer la caméra</translation>
    </message>
    <message>
        <source>Wifi name can not empty</source>
        <translation>Le nom du Wi-Fi ne peut pas être vide</translation>
    </message>
    <message>
        <source>Wifi password is too long</source>
        <translation>Le mot de passe Wi-Fi est trop long</translation>
    </message>
    <message>
        <source>Camera name can not be empty</source>
        <translation>Le nom de la caméra ne peut pas être vide</translation>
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
        <translation type="unfinished">Restaurer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Fermer</translation>
    </message>
</context>
</TS>
