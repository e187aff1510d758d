<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CCameraShowCloudStorageControl</name>
    <message>
        <source>%1 hrs %2 mins %3 secs video has been selected</source>
        <translation>Seleccionados %1 h %2 min %3 s de vídeo</translation>
    </message>
    <message>
        <source>Please reset your delete window in 1 hour</source>
        <translation>Elija un intervalo de borrado de 1 hora como máximo</translation>
    </message>
    <message>
        <source>The most recent 1 hour of footage cannot be deleted</source>
        <translation>No se pueden eliminar las grabaciones de la última hora</translation>
    </message>
    <message>
        <source>The time period you selected contains no videos
Please reselect and try again</source>
        <translation>No hay vídeos en el intervalo elegido
Elija otro e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>Please reset your download window in 1 hour</source>
        <translation>Elija un intervalo de descarga de 1 hora como máximo</translation>
    </message>
    <message>
        <source>Are you sure you wish to
delete the selected videos?</source>
        <translation>¿Seguro que desea
eliminar los vídeos seleccionados?</translation>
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
        <translation>Conectando</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Desconectada</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>No se puede conectar</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>No compatible</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Apagada</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Estableciendo un canal seguro...</translation>
    </message>
    <message>
        <source>live</source>
        <translation>En directo</translation>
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
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Control de movimiento</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activar sonido</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Please use the keyboard to control</source>
        <translation>Use las flechas del teclado para moverla</translation>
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
        <translation>Caducado</translation>
    </message>
    <message>
        <source>Current service has expired.Renew immediately</source>
        <translation>El servicio actual ha caducado. Renuévelo ya</translation>
    </message>
    <message>
        <source>%1 days left on Nimbo Cloud</source>
        <translation>Quedan %1 días de Nimbo Cloud</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>No se pudo eliminar</translation>
    </message>
    <message>
        <source>%1/%2 No videos uploaded</source>
        <translation>%1/%2 No se subieron vídeos</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 h %4 min de vídeo guardados</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>No comprado</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>En uso</translation>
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
        <translation>No se pudo activar el sonido</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>No se pudo obtener la autorización.
Si ya tiene la última versión del firmware,
apague la cámara y vuelva a encenderla.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Sin autorización. Actualice a la última versión del firmware.
Si ya tiene la última versión,
apague la cámara y vuelva a encenderla.</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Seguimiento de movimiento en curso</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Patrulla automática en curso</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En línea</translation>
    </message>
</context>
<context>
    <name>CCameraShowLogicOne</name>
    <message>
        <source> Seconds</source>
        <translation> segundos</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Fail to audio</source>
        <translation>No se pudo activar el sonido</translation>
    </message>
    <message>
        <source>Authorization acquisition failed,
If you have been upgraded to the latest firmware version,
please turn the camera off and restart.</source>
        <translation>No se pudo obtener la autorización.
Si ya tiene la última versión del firmware,
apague la cámara y vuelva a encenderla.</translation>
    </message>
    <message>
        <source>Not authorized, please upgrade to the latest firmware version,
If you have installed the latest version,
please turn the camera off and restart.</source>
        <translation>Sin autorización. Actualice a la última versión del firmware.
Si ya tiene la última versión,
apague la cámara y vuelva a encenderla.</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>Tarjeta microSD</translation>
    </message>
    <message>
        <source>Motion Tracking in progress</source>
        <translation>Seguimiento de movimiento en curso</translation>
    </message>
    <message>
        <source>Auto-Cruise in progress</source>
        <translation>Patrulla automática en curso</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En línea</translation>
    </message>
    <message>
        <source>No MicroSD Card</source>
        <translation>Sin tarjeta microSD</translation>
    </message>
    <message>
        <source>No card detected</source>
        <translation>No se detecta ninguna tarjeta</translation>
    </message>
    <message>
        <source>%1/%2 saved %3 hrs %4 mins of video</source>
        <translation>%1/%2 %3 h %4 min de vídeo guardados</translation>
    </message>
    <message>
        <source>%1/%2 No video in the MicroSD card</source>
        <translation>%1/%2 No hay vídeos en la tarjeta microSD</translation>
    </message>
</context>
<context>
    <name>CCameraShowOne</name>
    <message>
        <source>Cloud Videos</source>
        <translation>Vídeos en la nube</translation>
    </message>
    <message>
        <source>MicroSD Card</source>
        <translation>Tarjeta microSD</translation>
    </message>
    <message>
        <source>Go back to live</source>
        <translation>Volver al directo</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Cerrar ventana en directo</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabación</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Hacer foto</translation>
    </message>
    <message>
        <source>Navigation Control</source>
        <translation>Control de movimiento</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activar sonido</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Desconectada</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>No se puede conectar</translation>
    </message>
    <message>
        <source>not support</source>
        <translation>No compatible</translation>
    </message>
    <message>
        <source>off</source>
        <translation>Apagada</translation>
    </message>
    <message>
        <source>Establishing a secure channel...</source>
        <translation>Estableciendo un canal seguro...</translation>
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
        <translation>Reproducción</translation>
    </message>
    <message>
        <source>live</source>
        <translation>En directo</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>No volver a recordar</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>No se pudo hacer la foto</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>Su foto se ha guardado en</translation>
    </message>
    <message>
        <source>Video recording failed</source>
        <translation>Error al grabar el vídeo</translation>
    </message>
    <message>
        <source>Your video has been saved to</source>
        <translation>Su vídeo se ha guardado en</translation>
    </message>
    <message>
        <source>The video reaches 30 minute maximum record time and has been saved to</source>
        <translation>El vídeo ha alcanzado el máximo de 30 minutos y se ha guardado en</translation>
    </message>
    <message>
        <source>Recording cancelled</source>
        <translation>Grabación cancelada</translation>
    </message>
    <message>
        <source>You are recording a video. If you navigate away from this page, you will stop recording and the video will be saved. Do you want to leave this page?</source>
        <translation>Está grabando un vídeo. Si sale de esta página, la grabación se detendrá y el vídeo se guardará. ¿Quiere salir de esta página?</translation>
    </message>
    <message>
        <source>Leave</source>
        <translation>Salir</translation>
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
        <translation>Cámara</translation>
    </message>
</context>
<context>
    <name>CCloudStorageWatchFailWidget</name>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>No se pudo enviar la solicitud (%1)</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation type="unfinished">Vuelva a elegir la fecha</translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished">o</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation type="unfinished">Volver al vídeo en directo</translation>
    </message>
</context>
<context>
    <name>CDlgCloudStorageWatchLeadBuy</name>
    <message>
        <source>Renew</source>
        <translation>Renovar</translation>
    </message>
    <message>
        <source>Cloud plan renewal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CListWidgetItemShowCloudStorageDownload</name>
    <message>
        <source>lang_keyword_defaultcameraname</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Waiting for download</source>
        <translation>Esperando la descarga</translation>
    </message>
    <message>
        <source>Download in progress</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>Download complete</source>
        <translation>Descarga completada</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Error en la descarga</translation>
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
        <translation type="unfinished">Cancelar</translation>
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
        <translation>Editar grupo</translation>
    </message>
    <message>
        <source>Cancel group</source>
        <translation>Deshacer grupo</translation>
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
        <translation>No se puede guardar la actualización en este equipo.</translation>
    </message>
    <message>
        <source>Download failed, please try again</source>
        <translation>Error en la descarga, inténtelo de nuevo</translation>
    </message>
    <message>
        <source>The file was damaged and deleted</source>
        <translation>El archivo estaba dañado y se ha eliminado</translation>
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
        <translation type="unfinished">Calidad</translation>
    </message>
</context>
<context>
    <name>CPBaseCameraStateMgr</name>
    <message>
        <source>This is as far as I can go!</source>
        <translation>¡No puedo girar más!</translation>
    </message>
    <message>
        <source>Video quality will be lowered because the network is busy</source>
        <translation>La red está saturada: se reducirá la calidad del vídeo</translation>
    </message>
</context>
<context>
    <name>CPlaybackButtonWords</name>
    <message>
        <source>Rewind</source>
        <translation>Retroceder</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>Avance rápido</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reducir</translation>
    </message>
</context>
<context>
    <name>CQZCommonShowDlg</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CQZLoginOAuth</name>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Login with RW account</source>
        <translation>Iniciar sesión con una cuenta RW</translation>
    </message>
    <message>
        <source>Login with Facebook account</source>
        <translation>Iniciar sesión con Facebook</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Unable to load, please try again</source>
        <translation>No se puede cargar, inténtelo de nuevo</translation>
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
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUIAlertMsgListFilterSet</name>
    <message>
        <source>All Activities</source>
        <translation>Toda la actividad</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>All Cameras</source>
        <translation>Todas las cámaras</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation type="unfinished">Filtrar actividad</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Cámaras</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation type="unfinished">Actividad</translation>
    </message>
</context>
<context>
    <name>CUIBindDeviceMain</name>
    <message>
        <source>Make sure providing valid WiFi password</source>
        <translation>Compruebe la contraseña de Wi-Fi</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few second.</source>
        <translation>Mantenga pulsado el botón de reinicio con una aguja &lt;br/&gt;durante unos segundos.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Please wait 20 seconds&lt;br/&gt;until you hear&amp;quot; Waiting to connect&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Espere 20 segundos&lt;br/&gt;hasta oír «Esperando conexión».&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you did not hear anything, tap here</source>
        <translation>Si no ha oído nada, toque aquí</translation>
    </message>
    <message>
        <source>I heard &quot;Waiting to connect&quot;</source>
        <translation>He oído «Esperando conexión»</translation>
    </message>
    <message>
        <source>Please enter Wifi name</source>
        <translation>Introduzca el nombre de la Wi-Fi</translation>
    </message>
    <message>
        <source>Note: Please make sure your device supports 5G Wi-Fi.</source>
        <translation>Nota: asegúrese de que su dispositivo admite Wi-Fi de 5 GHz.</translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation>Introduzca la contraseña</translation>
    </message>
    <message>
        <source>Tips: Place camera close to the router.</source>
        <translation>Consejo: coloque la cámara cerca del router.</translation>
    </message>
    <message>
        <source>Minimum network requirement</source>
        <translation>Requisitos mínimos de red</translation>
    </message>
    <message>
        <source>Please choose Wi-Fi</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Reset the camera</source>
        <translation>Restablecer la cámara</translation>
    </message>
    <message>
        <source>Use a pin to push the reset button &lt;br/&gt;down for a few seconds.</source>
        <translation>Mantenga pulsado el botón de reinicio con una aguja &lt;br/&gt;durante unos segundos.</translation>
    </message>
    <message>
        <source>Reset is successful</source>
        <translation>Restablecimiento correcto</translation>
    </message>
    <message>
        <source>QR code faces camera directly</source>
        <translation>Coloque el código QR frente a la cámara</translation>
    </message>
    <message>
        <source>Invalid QR Code</source>
        <translation>Código QR no válido</translation>
    </message>
    <message>
        <source>Press to refresh</source>
        <translation>Pulse para actualizar</translation>
    </message>
    <message>
        <source>If you hear &quot;QR Code scan is successful&quot;, please press next</source>
        <translation>Cuando oiga «Código QR escaneado», pulse Siguiente</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Retrieving Pairing Status</source>
        <translation>Obteniendo el estado del emparejamiento</translation>
    </message>
    <message>
        <source>Pairing process takes about 1-2 minutes Please wait...</source>
        <translation>El emparejamiento tarda unos 1-2 minutos. Espere...</translation>
    </message>
    <message>
        <source>I heard &quot;Wi-Fi password error&quot;</source>
        <translation>He oído «Contraseña de Wi-Fi incorrecta»</translation>
    </message>
    <message>
        <source>I heard &quot;Invaid QR code&quot;?</source>
        <translation>¿He oído «Código QR no válido»?</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>¡Enhorabuena!</translation>
    </message>
    <message>
        <source>Camera name</source>
        <translation>Nombre de la cámara</translation>
    </message>
    <message>
        <source>Living room</source>
        <translation>Salón</translation>
    </message>
    <message>
        <source>Bedroom</source>
        <translation>Dormitorio</translation>
    </message>
    <message>
        <source>Kitchen</source>
        <translation>Cocina</translation>
    </message>
    <message>
        <source>Garden</source>
        <translation>Jardín</translation>
    </message>
    <message>
        <source>Front door</source>
        <translation>Puerta principal</translation>
    </message>
    <message>
        <source>Patio</source>
        <translation>Patio</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>Oficina</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Trastero</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Fail to load
Please reset the camera</source>
        <translation>Error de carga
Restablezca la cámara</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Make sure connecting to non-5G WiFi bands, 
 and also providing valid WiFi password</source>
        <translation>Conéctese a una red Wi-Fi que no sea de 5 GHz 
 y use la contraseña correcta</translation>
    </message>
    <message>
        <source>Type your password again.</source>
        <translation>Vuelva a escribir la contraseña.</translation>
    </message>
    <message>
        <source>Weak WiFi signal, please move device or cell phone 
 closer to WiFi router, or try rebooting WiFi router</source>
        <translation>Señal Wi-Fi débil: acerque el dispositivo o el teléfono 
 al router o reinicie el router</translation>
    </message>
    <message>
        <source>Disable MAC address filtering or blacklist 
 disable AP isolation 
 disable invisible SSID</source>
        <translation>Desactive el filtrado MAC o la lista negra 
 desactive el aislamiento de AP 
 desactive el SSID oculto</translation>
    </message>
    <message>
        <source>A camera that has not been used for a while may need a firmware upgrade by hand:
%1</source>
        <translation>Una cámara que no se ha usado en un tiempo puede necesitar una actualización manual del firmware:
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
        <translation>Las alertas de actividad solo se guardan 7 días</translation>
    </message>
    <message>
        <source>The date you selected is not in the storage time range</source>
        <translation>La fecha elegida no está dentro del periodo de almacenamiento</translation>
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
        <translation>D</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>J</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>S</translation>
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
        <translation>Sin suscripciones por ahora</translation>
    </message>
    <message>
        <source>Subscriptions</source>
        <translation>Suscripciones</translation>
    </message>
    <message>
        <source>Payment date:%1</source>
        <translation>Fecha de cobro: %1</translation>
    </message>
    <message>
        <source>Service valid: %1 - %2</source>
        <translation>Servicio válido: %1 - %2</translation>
    </message>
    <message>
        <source>Nimbo Cloud Service subscription has expired</source>
        <translation>Su suscripción a Nimbo Cloud ha caducado</translation>
    </message>
    <message>
        <source>%1 days left on your service subscription</source>
        <translation>Quedan %1 días de su suscripción</translation>
    </message>
</context>
<context>
    <name>CUICalendarSelectValidDatePopup</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Elija la fecha de reproducción de la microSD</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreate</name>
    <message>
        <source>Pick your cameras to view:</source>
        <translation>Elija las cámaras que quiere ver:</translation>
    </message>
    <message>
        <source>Enter the group name</source>
        <translation>Introduzca el nombre del grupo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>View up to %1 cameras simultaneously</source>
        <translation>Vea hasta %1 cámaras a la vez</translation>
    </message>
    <message>
        <source>Please enter group name</source>
        <translation>Introduzca el nombre del grupo</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation type="unfinished">Grupo en directo</translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished">Buscar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUICameraGroupCreateSelectType</name>
    <message>
        <source>Choose your viewing preference</source>
        <translation>Elija cómo ver</translation>
    </message>
    <message>
        <source>4-Camera Feed</source>
        <translation>4 cámaras</translation>
    </message>
    <message>
        <source>9-Camera Feed</source>
        <translation>9 cámaras</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUICameraPTZDirection</name>
    <message>
        <source>Navigation Control</source>
        <translation type="unfinished">Control de movimiento</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>The video has recorded %1:%2:%3</source>
        <translation>Grabado: %1:%2:%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished">Grabación</translation>
    </message>
</context>
<context>
    <name>CUICameraShowMainWidget</name>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Close Live Window</source>
        <translation>Cerrar ventana en directo</translation>
    </message>
    <message>
        <source> Seconds</source>
        <translation> segundos</translation>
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
        <translation>Seguir viendo</translation>
    </message>
    <message>
        <source>You have been inactive for 30 minutes. Do you wish to continue?(%1)</source>
        <translation>Lleva 30 minutos sin actividad. ¿Quiere seguir viendo? (%1)</translation>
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
        <translation>No se puede mover más</translation>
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
        <translation>Esta cámara ya no está en su cuenta</translation>
    </message>
    <message>
        <source>CUICloudStorageBuy</source>
        <translation>Comprar almacenamiento en la nube</translation>
    </message>
    <message>
        <source>Load Fail</source>
        <translation>Error de carga</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyhasorder</source>
        <translation>Tiene un pedido pendiente: páguelo en su teléfono</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycreateorderfail</source>
        <translation>No se pudo crear el pedido</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertcodeinvalid</source>
        <translation>El código de servicio no es válido, inténtelo de nuevo</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuychargeconvertgetstatefail</source>
        <translation>No se pudo consultar el estado del código de servicio</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicedes</source>
        <translation>Servicio de este código: %1, grabación continua en la nube de %2 días</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyservicetimedes</source>
        <translation>Periodo del servicio: %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuymakesureuseservicecode</source>
        <translation>¿Usar el código de servicio?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysendhttpfail</source>
        <translation>No se pudo enviar la solicitud</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyresultunkown</source>
        <translation>Su pago aún no ha llegado. Si ya ha pagado, espere un momento o contacte con atención al cliente.</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuypayfail</source>
        <translation>Error en el pago</translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished">Tienda</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyChargeUse</name>
    <message>
        <source>CUICloudStorageBuyChargeUse</source>
        <translation>Canjear código de servicio</translation>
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
        <translation>Introduzca el código de servicio</translation>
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
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Comprar por %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongwhat</source>
        <translation>%1 (grabación continua en la nube de %2 días)</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponshiyongsame</source>
        <translation>Solo para este plan</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecoupontongyong</source>
        <translation>Cualquier plan</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragecouponquanbushiyong</source>
        <translation>Para todos los planes</translation>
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
        <translation>Comprar almacenamiento en la nube</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductConfirm</name>
    <message>
        <source>CUICloudStorageBuyProductConfirm</source>
        <translation>Confirmar pedido</translation>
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
        <translation>%1 cupones disponibles</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmnocoupon</source>
        <translation>No hay cupones disponibles</translation>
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
        <translation>Cámara: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicename</source>
        <translation>Servicio: %1, grabación continua en la nube de %2 días</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmservicetime</source>
        <translation>Periodo del servicio: %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmserviceprive</source>
        <translation>Importe del pedido: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmneedprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuyproductconfirmdiscountsame</source>
        <translation>Ahorro: %1</translation>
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
        <translation>Comprar almacenamiento en la nube</translation>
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
        <translation>Periodo de esta compra: %3/%2/%1-%6/%5/%4</translation>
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
        <translation>Conserva los vídeos de los últimos %1 días</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageBuyProductsPriceItem</name>
    <message>
        <source>lang_keyword_cloudstoragebuyproductspriceitemzhekou</source>
        <translation>Ahorre %1</translation>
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
        <translation>%1, grabación continua en la nube de %2 días</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Compra realizada</translation>
    </message>
    <message>
        <source>开始体验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordernumber</source>
        <translation>Número de pedido: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessordertime</source>
        <translation>Fecha del pedido: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdevicename</source>
        <translation>Cámara: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservicedes</source>
        <translation>Servicio: %1, grabación continua en la nube de %2 días</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessservictime</source>
        <translation>Periodo del servicio: %3/%2/%1-%6/%5/%4</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessprice</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedprice</source>
        <translation>Importe pagado: %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessdiscount</source>
        <translation>Ahorro de %1</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuysuccessneedpricehascoupon</source>
        <translation>Importe pagado: %1&lt;span style=&quot; color:#ff5500;&quot;&gt;(%2)&lt;/span&gt;</translation>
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
        <translation>No hay vídeos pendientes de descarga</translation>
    </message>
    <message>
        <source>Empty download records</source>
        <translation>Vaciar historial de descargas</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUICloudStorageImageShow</name>
    <message>
        <source>Evening</source>
        <translation>Noche</translation>
    </message>
    <message>
        <source>Afternoon</source>
        <translation>Tarde</translation>
    </message>
    <message>
        <source>Morning</source>
        <translation>Mañana</translation>
    </message>
    <message>
        <source>Early morning</source>
        <translation>Madrugada</translation>
    </message>
    <message>
        <source>Cloud Image</source>
        <translation>Imágenes en la nube</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>Sin imágenes</translation>
    </message>
    <message>
        <source>load fail</source>
        <translation>Error al cargar</translation>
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
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Volver al directo</translation>
    </message>
    <message>
        <source>Taking photo</source>
        <translation>Hacer foto</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activar sonido</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>Desconectada</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message>
        <source>Secured download in progress...</source>
        <translation>Descarga segura en curso...</translation>
    </message>
    <message>
        <source>Videos download in progress...</source>
        <translation>Cargando vídeos...</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>No compatible</translation>
    </message>
    <message>
        <source>Your firmware does not support cloud storage, </source>
        <translation>Su firmware no admite el almacenamiento en la nube, </translation>
    </message>
    <message>
        <source>Please update your firmware.</source>
        <translation>Actualice el firmware.</translation>
    </message>
    <message>
        <source>How to update？</source>
        <translation>¿Cómo actualizar?</translation>
    </message>
    <message>
        <source>Not purchased</source>
        <translation>No comprado</translation>
    </message>
    <message>
        <source>You are currently not subscribed.</source>
        <translation>Ahora mismo no tiene suscripción.</translation>
    </message>
    <message>
        <source>Click here to subscribe.</source>
        <translation>Haga clic aquí para suscribirse.</translation>
    </message>
    <message>
        <source>Nimbo Cloud is not currently activated on this camera
Subscribe for  Orbo Cloud now!</source>
        <translation>Nimbo Cloud no está activado en esta cámara
¡Suscríbase ya a Orbo Cloud!</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Caducado</translation>
    </message>
    <message>
        <source>Current service has expired.</source>
        <translation>El servicio actual ha caducado.</translation>
    </message>
    <message>
        <source>Renew immediately</source>
        <translation>Renovar ahora</translation>
    </message>
    <message>
        <source>Current service has expired</source>
        <translation>El servicio actual ha caducado</translation>
    </message>
    <message>
        <source>Unable to connect</source>
        <translation>No se puede conectar</translation>
    </message>
    <message>
        <source>Fail to play</source>
        <translation>Error de reproducción</translation>
    </message>
    <message>
        <source>No videos uploaded to Nimbo Cloud today</source>
        <translation>Hoy no se han subido vídeos a Nimbo Cloud</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>No more videos from today</source>
        <translation>No hay más vídeos de hoy</translation>
    </message>
    <message>
        <source>Please choose this camera from the Nimbo Home App in your phone, </source>
        <translation>Elija esta cámara en la app Nimbo Home de su teléfono, </translation>
    </message>
    <message>
        <source>and click</source>
        <translation>y toque</translation>
    </message>
    <message>
        <source>settings-Camera Settings-Firmware Version</source>
        <translation>Ajustes &gt; Ajustes de la cámara &gt; Versión del firmware</translation>
    </message>
    <message>
        <source>to update the firmware.</source>
        <translation>para actualizar el firmware.</translation>
    </message>
    <message>
        <source>How to update?</source>
        <translation>¿Cómo actualizar?</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragewatchmainnotfindthedevice</source>
        <translation>Esta cámara ya no está en su cuenta</translation>
    </message>
    <message>
        <source>Taking photo failed</source>
        <translation>No se pudo hacer la foto</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Your photo has been saved to</source>
        <translation>Su foto se ha guardado en</translation>
    </message>
    <message>
        <source>Opening folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Don&apos;t remind me again</source>
        <translation>No volver a recordar</translation>
    </message>
    <message>
        <source>Play the video at the select time</source>
        <translation>Reproducir el vídeo desde la hora elegida</translation>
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
        <translation>Información de la cámara</translation>
    </message>
    <message>
        <source>Camera Name:</source>
        <translation>Nombre de la cámara:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>Nombre del grupo:</translation>
    </message>
    <message>
        <source>Camera Information:</source>
        <translation>Información de la cámara:</translation>
    </message>
    <message>
        <source>There are no active cameras
selected
Please select a camera to view
in the list</source>
        <translation>No hay ninguna cámara
seleccionada
Elija una cámara
de la lista</translation>
    </message>
    <message>
        <source>Live Feeds:%1</source>
        <translation>En directo: %1</translation>
    </message>
</context>
<context>
    <name>CUIDeviceInfoCameraGroupItem</name>
    <message>
        <source>Camera Name:</source>
        <translation>Nombre de la cámara:</translation>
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
        <translation>¡Se requiere información de contacto!</translation>
    </message>
    <message>
        <source>Send system log</source>
        <translation>Enviar registro del sistema</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions</source>
        <translation>Gracias por sus comentarios. Mejoramos nuestros productos continuamente y valoramos sus sugerencias</translation>
    </message>
    <message>
        <source>Please enter your questions or suggestions</source>
        <translation>Escriba sus preguntas o sugerencias</translation>
    </message>
    <message>
        <source>Submit successful, thank you!</source>
        <translation>Enviado correctamente. ¡Gracias!</translation>
    </message>
    <message>
        <source>Unable to submit</source>
        <translation>No se puede enviar</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished">Comentarios</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUILoginQRCode</name>
    <message>
        <source>Generate QR Code</source>
        <translation>Generando código QR</translation>
    </message>
    <message>
        <source>Unable to load
Please press &quot;Refresh&quot;</source>
        <translation>No se puede cargar
Pulse «Actualizar»</translation>
    </message>
    <message>
        <source>Current QR Code
has expired
Please press &quot;Refresh&quot;</source>
        <translation>El código QR
ha caducado
Pulse «Actualizar»</translation>
    </message>
</context>
<context>
    <name>CUIMainFrameAlertMsgList</name>
    <message>
        <source>All Activities</source>
        <translation>Toda la actividad</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Search Activities</source>
        <translation>Filtrar actividad</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>No se puede descargar</translation>
    </message>
    <message>
        <source>No Alerts Today</source>
        <translation>Hoy no hay alertas</translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>No tiene ninguna cámara 
emparejada con esta cuenta
Empareje primero una cámara Nimbo Home 
en la app de su teléfono</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished">Alertas</translation>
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
        <translation>Comprar almacenamiento en la nube</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstoragelistreadme</source>
        <translation>Leer las condiciones del servicio &gt;</translation>
    </message>
</context>
<context>
    <name>CUIPinCodeInputWidget</name>
    <message>
        <source>Require PIN to access camera,enter your PIN</source>
        <translation>Se necesita el PIN para acceder a la cámara. Introduzca su PIN</translation>
    </message>
    <message>
        <source>Incorrect PIN. %1 attempted, %2 remaining.</source>
        <translation>PIN incorrecto. %1 intentos, quedan %2.</translation>
    </message>
    <message>
        <source>You have entered an incorrect PIN code 5 times
Please try again in %1 minutes or reset the camera</source>
        <translation>Ha introducido un PIN incorrecto 5 veces
Inténtelo de nuevo dentro de %1 minutos o restablezca la cámara</translation>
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
        <translation>Carpeta de fotos/vídeos del directo:</translation>
    </message>
    <message>
        <source>Select the activity alerts path:</source>
        <translation>Carpeta de alertas de actividad:</translation>
    </message>
    <message>
        <source>Select the Cloud Videos path:</source>
        <translation>Carpeta de vídeos en la nube:</translation>
    </message>
    <message>
        <source>Select the Microphone Name:</source>
        <translation>Seleccione el micrófono:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>The client cannot save files into this folder. Please choose another one.</source>
        <translation>No se pueden guardar archivos en esta carpeta. Elija otra.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished">Ajustes</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Restablecer contraseña</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>Introduzca su correo electrónico</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Código (toque para actualizar)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Email Security code</source>
        <translation>Código de seguridad del correo</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nueva contraseña</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirmar nueva contraseña</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Formato de contraseña: de 8 a 16 caracteres, con al menos
tres de estos tipos de caracteres: números, 
mayúsculas, minúsculas, símbolos</translation>
    </message>
    <message>
        <source>Reset password successfully
 Please login again</source>
        <translation>Contraseña restablecida
 Vuelva a iniciar sesión</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Formato de cuenta incorrecto</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Introduzca el código de verificación</translation>
    </message>
    <message>
        <source>Security code has been sent to your email
%1 
Please verify the code within 10 minutes</source>
        <translation>Se ha enviado el código de seguridad a su correo
%1 
Verifíquelo en un plazo de 10 minutos</translation>
    </message>
    <message>
        <source>Reset Password Send Email Fail</source>
        <translation>No se pudo enviar el correo de restablecimiento</translation>
    </message>
    <message>
        <source>Enter Email Security code</source>
        <translation>Introduzca el código de seguridad del correo</translation>
    </message>
    <message>
        <source>Enter New password</source>
        <translation>Introduzca la nueva contraseña</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Formato de contraseña incorrecto (de 8 a 16 caracteres)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Formato de contraseña incorrecto</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Las contraseñas no coinciden</translation>
    </message>
    <message>
        <source>Reset Password Fail</source>
        <translation>No se pudo restablecer la contraseña</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">Correo electrónico</translation>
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
        <translation>Cambiar idioma</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation>Recordarme</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>¿Olvidó la contraseña?</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>or connect with</source>
        <translation>o conéctese con</translation>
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
        <translation>Registrarse</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Iniciando sesión</translation>
    </message>
    <message>
        <source>Cancel login</source>
        <translation>Cancelar inicio de sesión</translation>
    </message>
    <message>
        <source>Please scan QR Code with your phone</source>
        <translation>Escanee el código QR con su teléfono</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Log in to Orbo Home app on your phone</source>
        <translation>Inicie sesión en la app Orbo Home de su teléfono</translation>
    </message>
    <message>
        <source>click&quot;</source>
        <translation>Toque «</translation>
    </message>
    <message>
        <source>&quot;to scan QR code Log in on your PC</source>
        <translation>» para escanear el código QR e iniciar sesión en el PC</translation>
    </message>
    <message>
        <source>Change Location</source>
        <translation>Cambiar región</translation>
    </message>
    <message>
        <source>Keep me logged in for next 7 days</source>
        <translation>Mantener la sesión iniciada 7 días</translation>
    </message>
    <message>
        <source>Log in to Nimbo Home app on your phone</source>
        <translation>Inicie sesión en la app Nimbo Home de su teléfono</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Debe introducir el nombre de usuario</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>Debe introducir la contraseña</translation>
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
        <translation>Cámaras</translation>
    </message>
    <message>
        <source>云存储</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Alertas</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Tienda</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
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
        <translation>Registrarse en Nimbo</translation>
    </message>
    <message>
        <source>Enter email</source>
        <translation>Introduzca su correo electrónico</translation>
    </message>
    <message>
        <source>Enter username</source>
        <translation>Introduzca el nombre de usuario</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Introduzca la contraseña</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirmar nueva contraseña</translation>
    </message>
    <message>
        <source>Code (tap to refresh)</source>
        <translation>Código (toque para actualizar)</translation>
    </message>
    <message>
        <source>Password format:8 - 16 characters long, use at least
three of the following types of characters: numbers, 
uppercase characters, lowercase characters, symbols</source>
        <translation>Formato de contraseña: de 8 a 16 caracteres, con al menos
tres de estos tipos de caracteres: números, 
mayúsculas, minúsculas, símbolos</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Registrarse</translation>
    </message>
    <message>
        <source>I have read and agree to the </source>
        <translation>He leído y acepto los </translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation>Condiciones de uso</translation>
    </message>
    <message>
        <source>An activation link has been sent to 
your email address.</source>
        <translation>Se ha enviado un enlace de activación 
a su correo electrónico.</translation>
    </message>
    <message>
        <source>No activation link?</source>
        <translation>¿No ha recibido el enlace de activación?</translation>
    </message>
    <message>
        <source>Resend email</source>
        <translation>Reenviar correo</translation>
    </message>
    <message>
        <source>Why didn&apos;t I receive verification email?</source>
        <translation>¿Por qué no he recibido el correo de verificación?</translation>
    </message>
    <message>
        <source>Incorrect account format</source>
        <translation>Formato de cuenta incorrecto</translation>
    </message>
    <message>
        <source>Username can not more than 40</source>
        <translation>El nombre de usuario no puede superar los 40 caracteres</translation>
    </message>
    <message>
        <source>Incorrect password format(length between 8-16)</source>
        <translation>Formato de contraseña incorrecto (de 8 a 16 caracteres)</translation>
    </message>
    <message>
        <source>Incorrect password format</source>
        <translation>Formato de contraseña incorrecto</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Las contraseñas no coinciden</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Introduzca el código de verificación</translation>
    </message>
    <message>
        <source>Confirm your registration within 30 minutes
using the activation link sent to your email
%1</source>
        <translation>Confirme su registro en 30 minutos
con el enlace de activación enviado a su correo
%1</translation>
    </message>
    <message>
        <source>Sign up Fail</source>
        <translation>Error en el registro</translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished">Correo electrónico</translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished">Contraseña</translation>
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
        <translation>Seleccione su país</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Seleccionar idioma</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Todas las cámaras</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Tap here to add a camera</source>
        <translation>Toque aquí para añadir una cámara</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Live Feed Group</source>
        <translation>Grupo en directo</translation>
    </message>
    <message>
        <source>Failed to
get Cameras List </source>
        <translation>No se pudo
obtener la lista de cámaras </translation>
    </message>
    <message>
        <source>You do not have any camera 
paired to this account
pair a Nimbo Home camera 
on your mobile app first</source>
        <translation>No tiene ninguna cámara 
emparejada con esta cuenta
Empareje primero una cámara Nimbo Home 
en la app de su teléfono</translation>
    </message>
    <message>
        <source>You can create up to %1 camera groups ,
 you have created the maximum number of groups allowed</source>
        <translation>Puede crear hasta %1 grupos de cámaras
 y ya ha alcanzado el máximo</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation type="unfinished">Cámaras</translation>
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
        <translation>Nueva versión disponible</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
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
        <translation>Descargando la última versión</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>The installer could not be opened</source>
        <translation>No se pudo abrir el instalador</translation>
    </message>
    <message>
        <source>It was saved as:</source>
        <translation>Se guardó como:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUIUserInfoShow</name>
    <message>
        <source>Log out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source> Camera(s)</source>
        <translation> cámara(s)</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
<context>
    <name>CUIVideoShowAlertMsg</name>
    <message>
        <source>Close alarm video</source>
        <translation>Cerrar vídeo de alarma</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silenciar</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Activar sonido</translation>
    </message>
    <message>
        <source>Activities</source>
        <translation>Actividad</translation>
    </message>
    <message>
        <source>This activities has no video</source>
        <translation>Esta actividad no tiene vídeo</translation>
    </message>
    <message>
        <source>Unable to download</source>
        <translation>No se puede descargar</translation>
    </message>
    <message>
        <source>Unable to play this video</source>
        <translation>No se puede reproducir este vídeo</translation>
    </message>
    <message>
        <source>The link has expired, please retry after refreshing</source>
        <translation>El enlace ha caducado. Actualice e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>There&apos;s no more</source>
        <translation>No hay más</translation>
    </message>
    <message>
        <source>Once the alarming files are cancelled from the cloud
you will not be able to preview them anymore.</source>
        <translation>Una vez eliminados de la nube los archivos de alarma,
ya no podrá verlos.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Correcto</translation>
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
        <translation>¡Bienvenido a Nimbo Home para PC! Pronto habrá más funciones...</translation>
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
        <translation>La cámara está sin conexión. Vuelva a conectarla</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Se ha superado el límite de conexiones a esta cámara
Inténtelo más tarde (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>No se pudo conectar con la cámara
Vuelva a conectarla (%1)</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>La cámara está apagada. Actívela en la app Nimbo Home</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>No se pudo enviar la solicitud (%1)</translation>
    </message>
</context>
<context>
    <name>CVideoShowFailWidgetOne</name>
    <message>
        <source>Please insert a micro SD card for storage</source>
        <translation>Inserte una tarjeta microSD para almacenar</translation>
    </message>
    <message>
        <source>No video found in the MicroSD card</source>
        <translation>No se encontraron vídeos en la tarjeta microSD</translation>
    </message>
    <message>
        <source>No stored videos today</source>
        <translation>Hoy no hay vídeos guardados</translation>
    </message>
    <message>
        <source>or</source>
        <translation>o</translation>
    </message>
    <message>
        <source>All video in the MicroSD card have been played</source>
        <translation>Se han reproducido todos los vídeos de la tarjeta microSD</translation>
    </message>
    <message>
        <source>Re-select the date</source>
        <translation>Vuelva a elegir la fecha</translation>
    </message>
    <message>
        <source>Back to the live video</source>
        <translation>Volver al vídeo en directo</translation>
    </message>
    <message>
        <source>The camera is off,please enable it in the Nimbo Home App</source>
        <translation>La cámara está apagada. Actívela en la app Nimbo Home</translation>
    </message>
    <message>
        <source>The camera is offline, please reconnect it</source>
        <translation>La cámara está sin conexión. Vuelva a conectarla</translation>
    </message>
    <message>
        <source>Connection to this camera exceeded allowable limit
Please try again later(%1)</source>
        <translation>Se ha superado el límite de conexiones a esta cámara
Inténtelo más tarde (%1)</translation>
    </message>
    <message>
        <source>The camera connection failed
please reconnect it(%1)</source>
        <translation>No se pudo conectar con la cámara
Vuelva a conectarla (%1)</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>No se pudo enviar la solicitud (%1)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Your login session has expired, please log in again</source>
        <translation>Su sesión ha caducado, vuelva a iniciar sesión</translation>
    </message>
    <message>
        <source>Send Http Fail(%1)</source>
        <translation>No se pudo enviar la solicitud (%1)</translation>
    </message>
    <message>
        <source>Must fill in the username</source>
        <translation>Debe introducir el nombre de usuario</translation>
    </message>
    <message>
        <source>Invalid user id or password</source>
        <translation>Usuario o contraseña incorrectos</translation>
    </message>
    <message>
        <source>Must fill in the password</source>
        <translation>Debe introducir la contraseña</translation>
    </message>
    <message>
        <source>Account not activated</source>
        <translation>Cuenta no activada</translation>
    </message>
    <message>
        <source>Login Fail</source>
        <translation>Error al iniciar sesión</translation>
    </message>
    <message>
        <source>account format incorrect</source>
        <translation>Formato de cuenta incorrecto</translation>
    </message>
    <message>
        <source>account invalid</source>
        <translation>Cuenta no válida</translation>
    </message>
    <message>
        <source>Account not exist</source>
        <translation>La cuenta no existe</translation>
    </message>
    <message>
        <source>The email has been registered</source>
        <translation>Este correo ya está registrado</translation>
    </message>
    <message>
        <source>Incorrect password</source>
        <translation>Contraseña incorrecta</translation>
    </message>
    <message>
        <source>Invalid validation code</source>
        <translation>Código de verificación no válido</translation>
    </message>
    <message>
        <source>Verification code send fail</source>
        <translation>No se pudo enviar el código de verificación</translation>
    </message>
    <message>
        <source>SMS Send too frequently</source>
        <translation>Demasiados SMS en poco tiempo</translation>
    </message>
    <message>
        <source>SMS Send Fail</source>
        <translation>No se pudo enviar el SMS</translation>
    </message>
    <message>
        <source>Email already binded</source>
        <translation>El correo ya está vinculado</translation>
    </message>
    <message>
        <source>Get verification code fail</source>
        <translation>No se pudo obtener el código de verificación</translation>
    </message>
    <message>
        <source>Send Http Fail</source>
        <translation>No se pudo enviar la solicitud</translation>
    </message>
    <message>
        <source>Motion Detection</source>
        <translation>Detección de movimiento</translation>
    </message>
    <message>
        <source>Human Figure Detection</source>
        <translation>Detección de personas</translation>
    </message>
    <message>
        <source>Gesture Recognition</source>
        <translation>Reconocimiento de gestos</translation>
    </message>
    <message>
        <source>Baby Crying</source>
        <translation>Llanto de bebé</translation>
    </message>
    <message>
        <source>Motion Tracking Alerts</source>
        <translation>Alertas de seguimiento de movimiento</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorámica</translation>
    </message>
    <message>
        <source>Abnormal sound</source>
        <translation>Sonido anómalo</translation>
    </message>
    <message>
        <source>Orbo Photo Notification</source>
        <translation>Notificación de foto de Orbo</translation>
    </message>
    <message>
        <source>Orbo Video Notification</source>
        <translation>Notificación de vídeo de Orbo</translation>
    </message>
    <message>
        <source>Time Hourglass</source>
        <translation>Reloj de arena</translation>
    </message>
    <message>
        <source>Delete Fail</source>
        <translation>No se pudo eliminar</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeonemonth</source>
        <translation>1 mes</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimethreemonth</source>
        <translation>3 meses</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesixmonth</source>
        <translation>6 meses</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimeoneyear</source>
        <translation>1 año</translation>
    </message>
    <message>
        <source>lang_keyword_cloudstoragebuycloudstorageinfoservicetimesamemonth</source>
        <translation>%1 meses</translation>
    </message>
    <message>
        <source>Generate QRCode Fail</source>
        <translation>No se pudo generar el código QR</translation>
    </message>
    <message>
        <source>Change Camera name fail</source>
        <translation>No se pudo cambiar el nombre de la cámara</translation>
    </message>
    <message>
        <source>Wifi name can not empty</source>
        <translation>El nombre de la Wi-Fi no puede estar vacío</translation>
    </message>
    <message>
        <source>Wifi password is too long</source>
        <translation>La contraseña de la Wi-Fi es demasiado larga</translation>
    </message>
    <message>
        <source>Camera name can not be empty</source>
        <translation>El nombre de la cámara no puede estar vacío</translation>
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
        <translation type="unfinished">Restaurar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished">Cerrar</translation>
    </message>
</context>
</TS>
