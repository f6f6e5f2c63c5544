Sub Main()
  Load FormM2
  FormM2.Caption = "x"
  FormM2.Show
  Unload FormM2
  x = CallByName(New Collection, "Count", VbGet)
  Application.Run "Main2", 1
  Debug.Print "a"; 1
End Sub
Function Main2(a, Optional b = 2, Optional c As Long = 3)
  Main2 = a + b + c
End Function
'#form
Public Inits
Private Sub UserForm_Initialize()
  Inits = Inits + 1
  Me.Caption = "init"
End Sub
