import QtQuick
import QtQuick.Templates as T
Item { width: 200; height: 200
  T.TextField { objectName: "a"; echoMode: TextInput.Password; Accessible.name: "pw" }
  T.TextField { objectName: "b"; y: 50; Accessible.name: "plain" }
  TextInput { objectName: "c"; y: 100; echoMode: TextInput.Password; Accessible.name: "pw2" }
  T.TextField { objectName: "d"; y: 150; echoMode: TextInput.Password; Accessible.name: "pw3"; Accessible.description: "desc" }
}
